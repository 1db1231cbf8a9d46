#include "engine/input/Input.h"

namespace engine {

std::deque<InputEvent> Input::BeginFrame() {
    std::deque<InputEvent> events;
    events.swap(_queue);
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
            case InputEvent::Kind::KeyDown: _downThisFrame |= 1u << static_cast<int>(e.Key); break;
            case InputEvent::Kind::KeyUp: _upThisFrame |= 1u << static_cast<int>(e.Key); break;
            case InputEvent::Kind::Touches: _touches = e.Touches; break;
        }
    }
    return events;
}

void Input::Reset() {
    _queue.clear();
    _pointer = {};
    _pointerHeld = false;
    _touches = 0;
    _downThisFrame = 0;
    _upThisFrame = 0;
}

}  // namespace engine
