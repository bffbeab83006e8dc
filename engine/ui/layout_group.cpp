/*
 * Computes child rectangles for row, column and grid layouts inside a padded area. Each arranger
 * clears the output, then writes one rectangle per child in the order given, leaving the children
 * themselves untouched. Rows and columns share one routine that works along a main axis and a
 * cross axis, while the grid first settles its column and row counts and then places equal cells.
 * Since y points up, vertical positions are measured down from the inner area's top edge.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_CLASS(HorizontalLayoutGroup);
ENGINE_REGISTER_CLASS(VerticalLayoutGroup);
ENGINE_REGISTER_CLASS(GridLayoutGroup);

Rect LayoutGroup::Inner(const Rect& area) const {
    return {area.x + padding.left, area.y + padding.bottom, area.width - padding.left - padding.right,
            area.height - padding.top - padding.bottom};
}

namespace {
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// Axis 0 lays out a row, 1 a column. Entries of children must not be null, as their sizeDelta is
// read.
void HorizontalOrVerticalLayoutGroup::ArrangeAlong(int axis, const Rect& area,
                                                   const std::vector<const RectTransform*>& children,
                                                   std::vector<Rect>& out) const {
    out.clear();
    const size_t n = children.size();
    if (n == 0) return;
    const Rect inner = Inner(area);
    const int cross = 1 - axis;
    const float length = Get(inner.size(), axis);
    const float breadth = Get(inner.size(), cross);
    const bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    const bool expandCross = axis == 0 ? childForceExpandHeight : childForceExpandWidth;
    // Along the main axis 0 is the start (left, or top for a column) and 1 the end.
    const float mainFactor = axis == 0 ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
    // Across, 0 is the bottom / left edge.
    const float crossFactor =
        axis == 0 ? 1 - VerticalFactor(childAlignment) : HorizontalFactor(childAlignment);

    const float gaps = spacing * float(n - 1);
    std::vector<float> sizes(n);
    for (size_t i = 0; i < n; ++i)
        sizes[i] = std::max(0.0f, Get(children[i]->sizeDelta, axis));
    // Equal shares need both control and expand; otherwise sizeDelta stands. Length 320 with three
    // children and spacing 10 gives (320 - 20) / 3 = 100 each.
    if (controlMain && expandMain)
        std::fill(sizes.begin(), sizes.end(), std::max(0.0f, (length - gaps) / float(n)));
    float total = gaps;
    for (float s : sizes)
        total += s;

    // Spare room: shared out as equal extra per child when expanding, else the block is aligned.
    float extra = 0, start = 0;
    // Three 50-wide children with spacing 10 total 170; in a length of 320 each gets 50 extra.
    if (expandMain && !controlMain && total < length)
        extra = (length - total) / float(n);
    else
        start = (length - total) * mainFactor;

    float cursor = start;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float slot = sizes[i] + extra;
        // The child is aligned within its widened slot: size 50, slot 100 and factor 0.5 put the
        // first child at 25.
        float along = cursor + (slot - sizes[i]) * mainFactor;
        cursor += slot + spacing;
        float size = std::max(0.0f, Get(children[i]->sizeDelta, cross));
        if (controlCross && expandCross) size = breadth;
        float across = (breadth - size) * crossFactor;
        if (axis == 0)
            out[i] = {inner.x + along, inner.y + across, sizes[i], size};
        else  // columns run from the top down
            out[i] = {inner.x + across, inner.yMax() - along - sizes[i], size, sizes[i]};
    }
}

// Only the number of children matters here; their own sizes are ignored in favour of cellSize.
void GridLayoutGroup::Arrange(const Rect& area, const std::vector<const RectTransform*>& children,
                              std::vector<Rect>& out) const {
    out.clear();
    const int n = int(children.size());
    if (n == 0) return;
    const Rect inner = Inner(area);
    const Vector2 step{cellSize.x + spacing.x, cellSize.y + spacing.y};
    int cols = 1, rows = 1;
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            // Capping at n keeps empty columns out of the block that gets aligned below. Rows
            // round up: 7 children in 3 columns need 3 rows.
            cols = std::min(count, n);
            rows = (n + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = std::min(count, n);
            cols = (n + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                // The last column has no trailing gap, so one spacing is added before dividing:
                // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact
                // fit from rounding down, and a step of zero or less skips the division.
                cols = step.x > 0 ? int(std::floor((inner.width + spacing.x + 0.001f) / step.x)) : n;
                // At least one column remains even when the area is narrower than a cell.
                cols = std::clamp(cols, 1, n);
                rows = (n + cols - 1) / cols;
            } else {
                rows = step.y > 0 ? int(std::floor((inner.height + spacing.y + 0.001f) / step.y)) : n;
                rows = std::clamp(rows, 1, n);
                cols = (n + rows - 1) / rows;
            }
            break;
    }
    const Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x,
                        rows * cellSize.y + (rows - 1) * spacing.y};
    const float left = inner.x + (inner.width - block.x) * HorizontalFactor(childAlignment);
    const float top = inner.yMax() - (inner.height - block.y) * VerticalFactor(childAlignment);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

    out.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // A horizontal start axis fills row by row, otherwise column by column. With 3 columns,
        // child 5 lands in column 2, row 1.
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirroring uses the full column count, so a short last row hugs the right edge: child 6
        // of 7 moves from column 0 to 2.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        // A rectangle's y is its bottom edge, hence the extra cell height subtracted from the
        // row's top.
        out[size_t(i)] = {left + col * step.x, top - row * step.y - cellSize.y, cellSize.x, cellSize.y};
    }
}

}  // namespace engine
