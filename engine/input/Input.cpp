/*
 * Replays the queued events in arrival order into the state the game reads. Key bits cover one
 * frame; pointer position, held state and touch count carry over until an event changes them.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    // Cleared before the swap so the queue gets an empty deque back; otherwise the previous
    // frame's events would be replayed next frame.
    _frameEvents.clear();
    _frameEvents.swap(_queue);
    const std::deque<InputEvent>& events = _frameEvents;
    _downThisFrame = 0;
    _upThisFrame = 0;
    for (const InputEvent& e : events) {
        switch (e.Type) {
            case InputEvent::Kind::PointerDown:
                _pointer = e.Position;
                _pointerHeld = true;
                break;
            case InputEvent::Kind::PointerUp:
                _pointer = e.Position;
                _pointerHeld = false;
                break;
            case InputEvent::Kind::PointerMove:
            case InputEvent::Kind::Wheel: _pointer = e.Position; break;
            case InputEvent::Kind::PointerLeave: break;
            case InputEvent::Kind::KeyDown: _downThisFrame |= 1u << static_cast<int>(e.Key); break;
            case InputEvent::Kind::KeyUp: _upThisFrame |= 1u << static_cast<int>(e.Key); break;
            case InputEvent::Kind::Touches: _touches = e.Touches; break;
        }
    }
}

void Input::Reset() {
    // Events still waiting are dropped too, so none reaches the next BeginFrame.
    _queue.clear();
    _frameEvents.clear();
    _pointer = {};
    _pointerHeld = false;
    _touches = 0;
    _downThisFrame = 0;
    _upThisFrame = 0;
}

}  // namespace engine
