#pragma once
// Base of the components that place their children: padding, child alignment, the list of
// children taking part (active, not ignoring layout) and the sizes the group reports to its
// own parent. Positions are measured from the top-left corner of the group's rect, y down.

#include <vector>

#include "engine/core/Component.h"
#include "engine/text/TextAnchor.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

struct RectOffset {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a);

    float MinWidth() const override { return _totalMin[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    RectTransform* GetRectTransform() const;

    // Registered with the layout pass while enabled.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Children that take part, gathered at the start of each measuring pass.
    const std::vector<RectTransform*>& RectChildren() const { return _children; }
    void GatherChildren();
    void SetLayoutInput(float min, float preferred, float flexible, Axis axis);
    float TotalMin(Axis a) const { return _totalMin[static_cast<int>(a)]; }
    float TotalPreferred(Axis a) const { return _totalPreferred[static_cast<int>(a)]; }
    float TotalFlexible(Axis a) const { return _totalFlexible[static_cast<int>(a)]; }
    // Where content of `requiredSpace` (padding excluded) starts along `axis` under the
    // child alignment, from the left or top edge.
    float StartOffset(Axis axis, float requiredSpace) const;
    float AlignmentOnAxis(Axis axis) const;
    // Places a child `pos` from the group's left (or top) edge; a negative size keeps its size.
    void SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size = -1) const;
    // A property changed: relayout and redraw.
    void MarkDirty();
    template <typename T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkDirty();
    }

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    float _totalMin[2]{};
    float _totalPreferred[2]{};
    float _totalFlexible[2]{};
    std::vector<RectTransform*> _children;
};

}  // namespace engine
