#pragma once
// Lays its children out in a grid of equal cells, filled row by row (or column by column) from
// a start corner; the block of used cells is placed in the rect by the child alignment.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxisKind { Horizontal, Vertical };
    enum class ConstraintKind { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s) { SetProperty(_cellSize, s); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 s) { SetProperty(_spacing, s); }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner c) { SetProperty(_startCorner, c); }
    StartAxisKind StartAxis() const { return _startAxis; }
    void SetStartAxis(StartAxisKind a) { SetProperty(_startAxis, a); }
    ConstraintKind Constraint() const { return _constraint; }
    // Columns (or rows) for the fixed constraints; at least 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(ConstraintKind kind, int count = 2);

    void CalculateLayoutInput(Axis axis) override;
    void SetLayout(Axis axis) override;

private:
    // Columns and rows the children use, given the rect's current size.
    void CellCounts(int& columns, int& rows) const;

    Vector2 _cellSize{100, 100};
    Vector2 _spacing{};
    Corner _startCorner = Corner::UpperLeft;
    StartAxisKind _startAxis = StartAxisKind::Horizontal;
    ConstraintKind _constraint = ConstraintKind::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
