#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/AnimationPlayer.h"

namespace engine {
namespace {

std::vector<std::pair<Engine*, std::unique_ptr<AnimationSystem>>>& Systems() {
    static std::vector<std::pair<Engine*, std::unique_ptr<AnimationSystem>>> systems;
    return systems;
}

}  // namespace

AnimationSystem* AnimationSystem::Current() {
    Engine* engine = Engine::Current();
    for (auto& [e, system] : Systems()) {
        if (e == engine) return system.get();
    }
    return nullptr;
}

AnimationSystem& AnimationSystem::For(Engine& engine) {
    auto& systems = Systems();
    for (auto& [e, system] : systems) {
        if (e == &engine) return *system;
    }
    systems.emplace_back(&engine, std::unique_ptr<AnimationSystem>(new AnimationSystem(engine)));
    // Kept until the engine itself goes: a player enabled after Shutdown still finds it, and
    // nothing of this engine is left for a later one built at the same address.
    engine.AddTeardownHook([&engine] {
        std::erase_if(Systems(), [&engine](const auto& entry) { return entry.first == &engine; });
    });
    return *systems.back().second;
}

AnimationSystem::AnimationSystem(Engine& engine)
    : _engine(engine), _hook(engine.ConnectHook(FramePhase::Animation, [this] { Advance(); })) {}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Add(AnimationPlayer* player) {
    if (std::find(_players.begin(), _players.end(), player) == _players.end()) {
        _players.push_back(player);
    }
}

void AnimationSystem::Remove(AnimationPlayer* player) {
    auto it = std::find(_players.begin(), _players.end(), player);
    if (it == _players.end()) return;
    if (_iterating > 0) {
        *it = nullptr;
    } else {
        _players.erase(it);
    }
}

size_t AnimationSystem::PlayerCount() const {
    return static_cast<size_t>(std::count_if(_players.begin(), _players.end(),
                                             [](const AnimationPlayer* p) { return p; }));
}

void AnimationSystem::Advance() {
    bool running = false;
    HookScope scope;  // one for the step, pointed at each player in turn
    ++_iterating;
    const size_t count = _players.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationPlayer* player = _players[i];
        if (!player) continue;
        if (player->IsRunning()) running = true;
        scope.Retarget(player);
        try {
            player->Advance();
        } catch (const std::exception& e) {
            LogEscapedException(HookScope::NameOf(player),
                                std::string("animation step: ") + e.what());
        } catch (...) {
            LogEscapedException(HookScope::NameOf(player), "animation step: unknown exception");
        }
    }
    --_iterating;
    if (_iterating == 0) std::erase(_players, nullptr);
    // What the animations moved, showed or hid marked itself through its setters; this keeps
    // frames coming while anything runs.
    if (running) _engine.GetScene().MarkLooksChanged();
}

bool AnimationSystem::AnyRunning() const {
    return std::any_of(_players.begin(), _players.end(),
                       [](const AnimationPlayer* p) { return p && p->IsRunning(); });
}

}  // namespace engine
