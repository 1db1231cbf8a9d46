/*
 * Keeps a clip player in its engine's animation system while it is enabled, and calls the
 * operations named by a clip's events on the player's own object. Joining and leaving the system
 * both come before the subclass hook. An operation may destroy or redirect the player, so
 * FireEvents checks after each one.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AnimationPlayer::OnEnable() {
    // The object's children may have changed while it was away: bind the clips afresh.
    _bindings.Clear();
    if (Engine* engine = Engine::Current()) AnimationSystem::For(*engine).Add(this);
    OnPlayerEnable();
}

void AnimationPlayer::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Remove(this);
    OnPlayerDisable();
}

bool AnimationPlayer::FireEvents(const std::vector<std::string>& operations,
                                 const std::string& clipName) {
    const Ref<Component> self(this);
    const uint64_t generation = _generation;
    std::vector<Ref<Component>> receivers;
    for (const std::string& op : operations) {
        // Like SendMessage, but a receiver may destroy the object (even at once) mid-way.
        receivers.clear();
        // Collected first, so an operation that adds or removes components cannot upset this loop.
        for (const auto& c : GetGameObject()->Components()) {
            if (c->HasOperation(op)) receivers.emplace_back(c.get());
        }
        for (const Ref<Component>& receiver : receivers) {
            if (Component* c = receiver.Get()) c->CallOperation(op);
        }
        // The reference is tested first, so no member of a destroyed player is read. If the first
        // of two events starts another state, the generation differs and the second is dropped.
        if (!self || !IsActiveAndEnabled() || _generation != generation) return false;
        const bool received = !receivers.empty();
        if (!received && std::find(_reportedMissing.begin(), _reportedMissing.end(), op) ==
                             _reportedMissing.end()) {
            _reportedMissing.push_back(op);
            Log::Error("Animation event '", op, "' of clip '", clipName, "' on '",
                       GetGameObject()->GetPath(), "': no component has this operation");
        }
    }
    return true;
}

}  // namespace engine
