#pragma once
// Drives the UI by object path through the real input path, for tests and the scripted run:
// each call queues input events that the next frame's event system delivers (raycast and all).
// A call fails loudly (false and one log line) when the object is missing, inactive, has no
// rect, or another graphic covers the point it would use.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class Scene;

class UiDriver {
public:
    // The object's rect centre on the screen, once layout is settled; false and a log line
    // when it cannot be found or is inactive.
    static bool ScreenPointOf(Scene& scene, std::string_view path, Vector2& point);
    // True when the pointer at the object's centre would reach it (or one of its children).
    static bool IsReachable(Scene& scene, std::string_view path);

    // Pointer move, down and up on the object's centre.
    static bool Click(Scene& scene, std::string_view path);
    // Pointer moved onto the object's centre.
    static bool Hover(Scene& scene, std::string_view path);
    // Press on the object's centre, move by `screenDelta` in `steps` moves, release.
    static bool Drag(Scene& scene, std::string_view path, Vector2 screenDelta, int steps = 4);
    // Mouse wheel steps over the object's centre (y > 0 scrolls toward the top).
    static bool Scroll(Scene& scene, std::string_view path, Vector2 steps);
    // A key pressed and released.
    static void PressKey(KeyCode key, Modifier mods = Modifier::None);

private:
    static bool Target(Scene& scene, std::string_view path, std::string_view action,
                       Vector2& point);
};

}  // namespace engine
