/*
 * Measures and places children in a line, with one code path for rows and columns that asks Stacks
 * whether the axis runs along the line or across it. Measuring stores the min, preferred and
 * flexible totals, padding included in the first two, and placing reads them back to share out the
 * rect's size. So each axis must be measured before it is placed, and the horizontal measure comes
 * first because it gathers the children. Both steps take child sizes from SizesOf, which keeps
 * their sums consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    RectTransform* child, Axis axis) const {
    const int i = static_cast<int>(axis);
    ChildSizes s{};
    if (_controlSize[i]) {
        s.Min = LayoutUtility::GetMinSize(child, axis);
        s.Preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.Flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        const Vector2 size = child->Size();
        // A child the group does not size is rigid: its current size is both min and preferred, so
        // it cannot be squeezed.
        s.Min = s.Preferred = i == 0 ? size.x : size.y;
        s.Flexible = 0;
    }
    // Force expand raises the flexible size to at least 1, so a child with 0 gets a share while
    // one with 2 keeps its larger one.
    if (_forceExpand[i]) s.Flexible = std::max(s.Flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(Axis axis) {
    if (axis == Axis::Horizontal) GatherChildren();
    const RectOffset pad = Padding();
    const float padding = axis == Axis::Horizontal ? pad.Horizontal() : pad.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    const bool stacks = Stacks(axis);
    for (RectTransform* child : RectChildren()) {
        const ChildSizes s = SizesOf(child, axis);
        if (stacks) {
            // Each child adds a spacing after it; the one too many is taken off after the loop, if
            // there were children.
            totalMin += s.Min + _spacing;
            totalPreferred += s.Preferred + _spacing;
            totalFlexible += s.Flexible;
        } else {
            // Across the line the largest child decides, and padding counts once.
            totalMin = std::max(totalMin, s.Min + padding);
            totalPreferred = std::max(totalPreferred, s.Preferred + padding);
            totalFlexible = std::max(totalFlexible, s.Flexible);
        }
    }
    if (stacks && !RectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    SetLayoutInput(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis axis) {
    const int i = static_cast<int>(axis);
    const RectOffset pad = Padding();
    const Vector2 rectSize = GetRectTransform()->Size();
    const float size = i == 0 ? rectSize.x : rectSize.y;
    const float padding = i == 0 ? pad.Horizontal() : pad.Vertical();
    const float alignment = AlignmentOnAxis(axis);

    if (!Stacks(axis)) {
        // Across the stack: each child fills the inner size within its min and its preferred
        // (or all of it when flexible), aligned in the space left.
        const float inner = size - padding;
        for (RectTransform* child : RectChildren()) {
            const ChildSizes s = SizesOf(child, axis);
            // With an inner size of 180, a child with min 50 and preferred 100 gets 100, or the
            // full 180 when flexible. A min above the inner size wins, and the child then
            // overflows.
            const float space = std::clamp(inner, s.Min, s.Flexible > 0 ? size : s.Preferred);
            const float start = StartOffset(axis, space);
            if (_controlSize[i]) {
                SetChildAlongAxis(child, axis, start, space);
            } else {
                const float own = i == 0 ? child->Size().x : child->Size().y;
                // The child keeps its size and is aligned within its slot: 100 in a slot of 180 at
                // alignment 0.5 moves by 40.
                SetChildAlongAxis(child, axis, start + (space - own) * alignment);
            }
        }
        return;
    }

    // Along the stack: sizes go from min toward preferred as room allows; room beyond the
    // preferred sizes goes to flexible children, or, with none, shifts the run by the alignment.
    float pos = i == 0 ? pad.Left : pad.Top;
    float perFlexible = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            // The stored total includes the padding, while StartOffset is given the content's size
            // alone.
            pos = StartOffset(axis, TotalPreferred(axis) - padding);
        } else {
            // A surplus of 120 over a flexible total of 3 is 40 per unit, so a child with flexible
            // 2 grows by 80.
            perFlexible = surplus / TotalFlexible(axis);
        }
    }
    float minToPreferred = 0;
    // Equal totals would divide by zero. Otherwise, totals of 100 and 300 in a size of 200 give
    // 0.5, and a child with min 20 and preferred 60 gets 40. Below the total min the factor stays
    // 0 and the line overflows.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minToPreferred = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    for (RectTransform* child : RectChildren()) {
        const ChildSizes s = SizesOf(child, axis);
        const float childSize = Lerp(s.Min, s.Preferred, minToPreferred) + s.Flexible * perFlexible;
        if (_controlSize[i]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float own = i == 0 ? child->Size().x : child->Size().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot rather than the child's own size, so children that keep their size
        // still spread over the shared room.
        pos += childSize + _spacing;
    }
}

}  // namespace engine
