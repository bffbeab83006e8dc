// Layout groups: arrange the active children of a UI object in sibling order, overriding their
// RectTransforms' placement (and size on the axes the group controls). Inactive children are skipped.
// A child keeps its own size (its sizeDelta) on an axis the group does not control.
#pragma once

#include <vector>

#include "engine/object/behaviour.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

// Padding inside the group's rectangle, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "left", &RectOffset::left);
        StructField(f, "right", &RectOffset::right);
        StructField(f, "top", &RectOffset::top);
        StructField(f, "bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Behaviour {
    ENGINE_CLASS(LayoutGroup, Behaviour)

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the children sit as a block

    // The rectangles of `children` (the group's active children in sibling order) inside `area` (the
    // group's own rectangle), in the same units.
    virtual void Arrange(const Rect& area, const std::vector<const RectTransform*>& children,
                         std::vector<Rect>& out) const = 0;

    static void Describe(ClassBuilder<LayoutGroup>& c) {
        c.Field("padding", &LayoutGroup::padding);
        c.Field("childAlignment", &LayoutGroup::childAlignment);
    }

protected:
    LayoutGroup() = default;
    Rect Inner(const Rect& area) const;
};

// A row (Horizontal, left to right) or a column (Vertical, top to bottom).
// childControl*: the group sets the children's size on that axis; with childForceExpand* they share
// the whole length (main axis) or take the whole breadth (cross axis). childForceExpand* alone spreads
// the children over the length, each aligned inside an equal share of the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    static void Describe(ClassBuilder<HorizontalOrVerticalLayoutGroup>& c) {
        c.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        c.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        c.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
        c.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        c.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void ArrangeAlong(int axis, const Rect& area, const std::vector<const RectTransform*>& children,
                      std::vector<Rect>& out) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void Arrange(const Rect& area, const std::vector<const RectTransform*>& children,
                 std::vector<Rect>& out) const override {
        ArrangeAlong(0, area, children, out);
    }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void Arrange(const Rect& area, const std::vector<const RectTransform*>& children,
                 std::vector<Rect>& out) const override {
        ArrangeAlong(1, area, children, out);
    }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridCorner> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
        return n;
    }
    static constexpr bool flags = false;
};
template <>
struct EnumNames<GridAxis> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {{"Horizontal", 0}, {"Vertical", 1}};
        return n;
    }
    static constexpr bool flags = false;
};
template <>
struct EnumNames<GridConstraint> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
        return n;
    }
    static constexpr bool flags = false;
};

// Cells of cellSize, filled from startCorner along startAxis. Flexible: as many columns as fit the
// width (at least one); otherwise constraintCount columns or rows.
class GridLayoutGroup final : public LayoutGroup {
    ENGINE_CLASS(GridLayoutGroup, LayoutGroup)

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(const Rect& area, const std::vector<const RectTransform*>& children,
                 std::vector<Rect>& out) const override;

    static void Describe(ClassBuilder<GridLayoutGroup>& c) {
        c.Field("cellSize", &GridLayoutGroup::cellSize);
        c.Field("spacing", &GridLayoutGroup::spacing);
        c.Field("startCorner", &GridLayoutGroup::startCorner);
        c.Field("startAxis", &GridLayoutGroup::startAxis);
        c.Field("constraint", &GridLayoutGroup::constraint);
        c.Field("constraintCount", &GridLayoutGroup::constraintCount);
    }
};

}  // namespace engine
