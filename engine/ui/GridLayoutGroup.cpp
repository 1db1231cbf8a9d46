/*
 * Measures a grid of equal cells and places the children in it, one axis at a time. The horizontal
 * measure gathers the children that the later steps count, so it has to run first. With the
 * flexible constraint, the vertical measure and the placing both work out the columns from the
 * rect's current width, so widths must be settled before heights are measured. Placing trims the
 * grid to the cells in use, aligns that block, then turns each child's index into a cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds up, so a part-filled line still counts: 7 children in lines of 3 give (7 + 2) / 3 = 3
// lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// Cells of `cell` with `spacing` between them that fit in `space`; at least one.
int Fitting(float space, float cell, float spacing) {
    // The last cell needs no gap after it, so one spacing is added to the space: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float error from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

void GridLayoutGroup::SetConstraint(ConstraintKind kind, int count) {
    // Clamped before the comparison, so asking for 0 when 1 is stored changes nothing, and later
    // divisions by the count are by at least 1.
    count = std::max(1, count);
    if (kind == _constraint && count == _constraintCount) return;
    _constraint = kind;
    _constraintCount = count;
    MarkDirty();
}

void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
    if (axis == Axis::Horizontal) GatherChildren();
    const int n = static_cast<int>(RectChildren().size());
    const RectOffset pad = Padding();
    if (axis == Axis::Horizontal) {
        int minColumns = 1, preferredColumns = 1;
        if (_constraint == ConstraintKind::FixedColumnCount) {
            minColumns = preferredColumns = _constraintCount;
        } else if (_constraint == ConstraintKind::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, CeilDiv(n, _constraintCount));
        } else {
            // Flexible grids can shrink to one column but prefer a near square: 10 children ask
            // for ceil(3.16) = 4 columns.
            preferredColumns =
                std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        }
        auto width = [&](int columns) {
            return pad.Horizontal() + _cellSize.x * columns + _spacing.x * (columns - 1);
        };
        SetLayoutInput(width(minColumns), width(preferredColumns), 0, axis);
        return;
    }
    int rows = 1;
    if (_constraint == ConstraintKind::FixedColumnCount) {
        rows = CeilDiv(n, _constraintCount);
    } else if (_constraint == ConstraintKind::FixedRowCount) {
        rows = _constraintCount;
    } else {
        const float width = GetRectTransform()->Size().x - pad.Horizontal();
        rows = CeilDiv(n, Fitting(width, _cellSize.x, _spacing.x));
    }
    rows = std::max(rows, 0);
    // With no children, rows is 0 and the height is the padding alone; the inner max stops a
    // negative gap count.
    const float height = pad.Vertical() + _cellSize.y * rows + _spacing.y * std::max(rows - 1, 0);
    SetLayoutInput(height, height, 0, axis);
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    const int n = static_cast<int>(RectChildren().size());
    const RectOffset pad = Padding();
    const Vector2 size = GetRectTransform()->Size();
    if (_constraint == ConstraintKind::FixedColumnCount) {
        columns = _constraintCount;
        rows = std::max(1, CeilDiv(n, columns));
    } else if (_constraint == ConstraintKind::FixedRowCount) {
        rows = _constraintCount;
        columns = std::max(1, CeilDiv(n, rows));
    } else {
        columns = Fitting(size.x - pad.Horizontal(), _cellSize.x, _spacing.x);
        rows = Fitting(size.y - pad.Vertical(), _cellSize.y, _spacing.y);
    }
}

void GridLayoutGroup::SetLayout(Axis axis) {
    const int n = static_cast<int>(RectChildren().size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(columns, rows);
    const bool byRow = _startAxis == StartAxisKind::Horizontal;
    const int perLine = byRow ? columns : rows;
    int usedColumns, usedRows;
    // The block covers only cells in use, so alignment works on what is seen: 2 children in a
    // 3-column grid align as 2 columns.
    if (byRow) {
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(n, perLine)));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, std::max(1, CeilDiv(n, perLine)));
    }
    const bool h = axis == Axis::Horizontal;
    const int used = h ? usedColumns : usedRows;
    const float cell = h ? _cellSize.x : _cellSize.y;
    const float gap = h ? _spacing.x : _spacing.y;
    const float start = StartOffset(axis, used * cell + (used - 1) * gap);
    const int corner = static_cast<int>(_startCorner);
    // Follows the order of the Corner values: odd ones are on the right, and 2 and 3 are the lower
    // ones.
    const bool flip = h ? (corner % 2 == 1) : (corner / 2 == 1);
    for (int i = 0; i < n; ++i) {
        const int column = byRow ? i % perLine : i / perLine;
        const int row = byRow ? i / perLine : i % perLine;
        int index = h ? column : row;
        // Mirrors within the used cells: with 3 used columns, column 0 becomes 2.
        if (flip) index = used - 1 - index;
        SetChildAlongAxis(RectChildren()[i], axis, start + (cell + gap) * index, cell);
    }
}

}  // namespace engine
