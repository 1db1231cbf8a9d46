#pragma once
// Conversions between screen pixels and the local space of a rect transform.

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    // The screen point in the rect's local space (pivot at the origin); false when the rect's
    // transform cannot be inverted (scaled to zero).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // Centre of the rect on the screen.
    static Vector2 ScreenCenter(const RectTransform* rect);
    // A local point of the rect on the screen.
    static Vector2 LocalPointToScreen(const RectTransform* rect, Vector2 local);
};

}  // namespace engine
