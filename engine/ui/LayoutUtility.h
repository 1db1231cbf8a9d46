#pragma once
// Reads the minimum, preferred and flexible size of a rect from the layout elements on its
// object (LayoutElement, layout groups, images, texts): per value, the element with the highest
// priority that has an opinion wins; ties take the largest value.

#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, Axis axis);
    // Never smaller than the minimum size.
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);
    // True when a LayoutElement on the object asks the parent's group to leave it alone.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
