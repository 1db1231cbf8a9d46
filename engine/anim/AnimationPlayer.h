#pragma once
// The common part of the components that play clips (Animation, Animator): they join the
// engine's animation system while active, and fire animation events on their own object.

#include <string>
#include <vector>

#include "engine/anim/ClipBindings.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationPlayer : public Component {
public:
    // One animation step; the system calls it once per frame while the player is active.
    virtual void Advance() = 0;
    // Something is moving or about to move, so the screen must be drawn again.
    virtual bool IsRunning() const = 0;

    // Joins the animation system, then lets the player start what it plays on activation.
    void OnEnable() final;
    // Leaves the animation system; the pose stays where it was.
    void OnDisable() final;

protected:
    virtual void OnPlayerEnable() {}
    virtual void OnPlayerDisable() {}

    ClipBindings& Bindings() { return _bindings; }
    // Something else is playing now: events still queued from the old clip are dropped.
    void BumpGeneration() { ++_generation; }

    // Calls each operation on the components of this object. False when one of them disabled
    // or destroyed this player or made it play something else (the caller must stop at once).
    bool FireEvents(const std::vector<std::string>& operations, const std::string& clipName);

private:
    ClipBindings _bindings;
    uint64_t _generation = 0;
    std::vector<std::string> _reportedMissing;
};

}  // namespace engine
