#pragma once
// Advances every active Animation and Animator of an engine once per frame, in the engine's
// animation phase, and tells whether anything is animating (so an idle screen is not redrawn).

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AnimationPlayer;

class AnimationSystem {
public:
    // The system of the current engine; null when there is no engine or it has none yet.
    static AnimationSystem* Current();
    // The engine's system, made on first use. It goes away with the engine.
    static AnimationSystem& For(Engine& engine);

    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(AnimationPlayer* player);
    void Remove(AnimationPlayer* player);
    size_t PlayerCount() const;

    // One step for every active player, in the order they became active; players that become
    // active during the step start on the next one. Marks the scene changed while anything runs.
    void Advance();
    bool AnyRunning() const;

private:
    explicit AnimationSystem(Engine& engine);

    Engine& _engine;
    Connection _hook;
    std::vector<AnimationPlayer*> _players;  // null where a player left during a step
    int _iterating = 0;
};

}  // namespace engine
