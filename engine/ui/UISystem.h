#pragma once
// The UI's work in the layout phase of each frame: canvas scalers and root rects follow the
// screen, queued layouts are redone, the keyboard focus ring follows its control. When nothing
// in the scene changed since the last pass (its change stamp and the screen size are the same)
// the pass does nothing at all.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Scene;

class UISystem {
public:
    // Hooks the pass into the current engine's layout phase, once per engine. Canvases call it
    // when they are enabled.
    static void EnsureInstalled();
    // The pass itself; tools call it to settle layout before measuring the screen.
    static void Update(Scene& scene);
    // Passes that did work (not skipped) since the engine was hooked.
    static uint64_t PassCount() { return _passes; }

private:
    static inline Engine* _engine = nullptr;
    static inline uint64_t _lastStamp = UINT64_MAX;
    static inline Vector2 _lastScreen{};
    static inline uint64_t _passes = 0;
};

}  // namespace engine
