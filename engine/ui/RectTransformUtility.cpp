/*
 * Null-tolerant wrappers around RectTransform's conversions, in which world x and y serve directly
 * as screen pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint, Vector2& local) {
    return rect && rect->ScreenPointToLocal(screenPoint, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint) {
    return rect && rect->ContainsScreenPoint(screenPoint);
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform* rect) {
    // A null rect gives (0, 0), which is also a valid screen point, so callers cannot tell the two
    // apart.
    if (!rect) return {};
    return LocalPointToScreen(rect, rect->GetRect().center());
}

Vector2 RectTransformUtility::LocalPointToScreen(const RectTransform* rect, Vector2 local) {
    if (!rect) return {};
    // The local point lies in the rect's plane; its resulting depth is dropped.
    return rect->LocalToWorldMatrix().MultiplyPoint({local.x, local.y, 0}).xy();
}

}  // namespace engine
