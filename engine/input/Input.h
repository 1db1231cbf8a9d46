#pragma once
// Input as the game reads it: the pointer (mouse or first finger; the mouse counts as one
// finger while a button is held), fingers touching, keys pressed and released this frame.
// Back ends and tests feed events in; the frame loop turns them into this frame's state.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,  // also the phone's back key
    Back,    // the Android back key
    Enter,
    Space,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F9,  // opens the developer's tuning panel
};

enum class Modifier : uint8_t { None = 0, Shift = 1 };

struct InputEvent {
    // PointerLeave: the pointer is gone (the finger that was it lifted), over nothing at all.
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        PointerLeave,
        Wheel,
        KeyDown,
        KeyUp,
        Touches
    };
    Kind Type = Kind::PointerMove;
    Vector2 Position{};  // screen pixels, y up from the bottom edge
    Vector2 Delta{};     // wheel steps
    KeyCode Key = KeyCode::None;
    Modifier Mods = Modifier::None;
    int Touches = 0;
};

class Input {
public:
    // ---- fed by back ends and tests ----
    static void Push(const InputEvent& e) { _queue.push_back(e); }
    static void PointerDown(Vector2 p) { Push({InputEvent::Kind::PointerDown, p}); }
    static void PointerUp(Vector2 p) { Push({InputEvent::Kind::PointerUp, p}); }
    static void PointerMove(Vector2 p) { Push({InputEvent::Kind::PointerMove, p}); }
    static void PointerLeave() { Push({InputEvent::Kind::PointerLeave}); }
    static void Wheel(Vector2 p, Vector2 steps) {
        InputEvent e{InputEvent::Kind::Wheel, p};
        e.Delta = steps;
        Push(e);
    }
    static void KeyDown(KeyCode k, Modifier m = Modifier::None) {
        InputEvent e{InputEvent::Kind::KeyDown};
        e.Key = k;
        e.Mods = m;
        Push(e);
    }
    static void KeyUp(KeyCode k, Modifier m = Modifier::None) {
        InputEvent e{InputEvent::Kind::KeyUp};
        e.Key = k;
        e.Mods = m;
        Push(e);
    }
    // Fingers on a touch screen (touch back ends only).
    static void SetTouches(int n) {
        InputEvent e{InputEvent::Kind::Touches};
        e.Touches = n;
        Push(e);
    }

    // ---- read by the game ----
    static Vector2 PointerPosition() { return _pointer; }
    static bool PointerHeld() { return _pointerHeld; }
    // Fingers touching the screen; a held mouse button counts as one.
    static int TouchCount() { return _touches > 0 ? _touches : (_pointerHeld ? 1 : 0); }
    static bool GetKeyDown(KeyCode k) { return Has(_downThisFrame, k); }
    static bool GetKeyUp(KeyCode k) { return Has(_upThisFrame, k); }
    // The back key (Escape or the Android back key) was released this frame.
    static bool BackReleased() { return GetKeyUp(KeyCode::Escape) || GetKeyUp(KeyCode::Back); }

    // This frame's events in arrival order, for the event system.
    static const std::deque<InputEvent>& FrameEvents() { return _frameEvents; }

    // ---- frame loop ----
    // Moves queued events into this frame's state.
    static void BeginFrame();
    static void Reset();

private:
    static bool Has(uint32_t set, KeyCode k) { return (set >> static_cast<int>(k)) & 1u; }
    static inline std::deque<InputEvent> _queue{};
    static inline std::deque<InputEvent> _frameEvents{};
    static inline Vector2 _pointer{};
    static inline bool _pointerHeld = false;
    static inline int _touches = 0;
    static inline uint32_t _downThisFrame = 0;
    static inline uint32_t _upThisFrame = 0;
};

}  // namespace engine
