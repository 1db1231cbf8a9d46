/*
 * Answers size questions about a rect by scanning the layout elements on its object. The getters
 * share Query, which has Read pick the number for one property and axis and then settles competing
 * answers by priority.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/ILayoutElement.h"

namespace engine {
namespace {

enum class Property { Min, Preferred, Flexible };

float Read(const ILayoutElement& e, Property p, Axis axis) {
    const bool h = axis == Axis::Horizontal;
    switch (p) {
        case Property::Min: return h ? e.MinWidth() : e.MinHeight();
        case Property::Preferred: return h ? e.PreferredWidth() : e.PreferredHeight();
        case Property::Flexible: return h ? e.FlexibleWidth() : e.FlexibleHeight();
    }
    return -1;
}

float Query(const RectTransform* rect, Property p, Axis axis, float fallback) {
    if (!rect) return fallback;
    float best = fallback;
    int bestPriority = -1000000;
    for (const ILayoutElement* element : rect->LayoutElements()) {
        const float v = Read(*element, p, axis);
        // Skipped before its priority is read, so an element without an opinion can't hide
        // another: -1 at priority 5 beside 40 at priority 0 gives 40.
        if (v < 0) continue;
        const int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            best = v;
            bestPriority = priority;
        } else if (priority == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    return Query(rect, Property::Min, axis, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    // Minimum and preferred may come from different elements; a minimum of 50 with a preferred 30
    // yields 50.
    return std::max(GetMinSize(rect, axis), Query(rect, Property::Preferred, axis, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    return Query(rect, Property::Flexible, axis, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    // No rect means nothing to place, so it counts as ignored.
    if (!rect) return true;
    for (const ILayoutElement* e : rect->LayoutElements()) {
        if (e->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
