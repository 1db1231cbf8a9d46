#pragma once
// Lays its children out in a row or a column: spacing between them, and per axis whether the
// group sets their size (from their min / preferred / flexible sizes) and whether spare room is
// shared out among them (force expand).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { SetProperty(_spacing, s); }
    bool ChildControlWidth() const { return _controlSize[0]; }
    bool ChildControlHeight() const { return _controlSize[1]; }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildControlWidth(bool on) { SetProperty(_controlSize[0], on); }
    void SetChildControlHeight(bool on) { SetProperty(_controlSize[1], on); }
    void SetChildForceExpandWidth(bool on) { SetProperty(_forceExpand[0], on); }
    void SetChildForceExpandHeight(bool on) { SetProperty(_forceExpand[1], on); }

    void CalculateLayoutInput(Axis axis) override;
    void SetLayout(Axis axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    struct ChildSizes {
        float Min, Preferred, Flexible;
    };
    ChildSizes SizesOf(RectTransform* child, Axis axis) const;
    // The axis the children are stacked along.
    bool Stacks(Axis axis) const { return _vertical == (axis == Axis::Vertical); }

    bool _vertical;
    float _spacing = 0;
    bool _controlSize[2]{false, false};
    bool _forceExpand[2]{true, true};
};

}  // namespace engine
