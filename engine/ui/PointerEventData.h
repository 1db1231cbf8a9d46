#pragma once
// What the event system tells a handler about the pointer or the key that caused an event.
// Positions are in screen pixels, y up from the bottom edge.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Base of every UI event: whether the keyboard (not the pointer) caused it.
struct BaseEventData {
    bool FromKeyboard = false;
};

struct PointerEventData : BaseEventData {
    Vector2 Position{};       // where the pointer is now
    Vector2 PressPosition{};  // where it went down
    Vector2 Delta{};          // movement since the previous event
    Vector2 ScrollDelta{};    // wheel steps, y up = away from the player
    bool Dragging = false;
    bool EligibleForClick = false;
    Ref<GameObject> PointerPress;  // the object that took the press
    Ref<GameObject> PointerDrag;   // the object being dragged
    Ref<GameObject> PointerEnter;  // the object under the pointer
};

enum class MoveDirection { None, Left, Up, Right, Down };

struct AxisEventData : BaseEventData {
    MoveDirection Direction = MoveDirection::None;
};

}  // namespace engine
