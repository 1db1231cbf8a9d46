/*
 * Builds small UI trees, steps the world so that layout runs, and compares child rectangles with
 * positions worked out by hand from padding, spacing, alignment and sizes. Stacks and grids are
 * table driven: one parameterized body builds the group, and each table row supplies the settings
 * and the expected rectangles. Separate tests cover shrinking, skipped children, fitting to
 * content and nesting. Setters come first, then a step, then the measurements, because layout
 * changes show up on the next frame. Expected X runs right from the group's left edge and Y runs
 * down from its top.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::Placement;
using ui_test::PlacementIn;
using ui_test::UiTestScene;

namespace {

// EXPECT rather than ASSERT, so one wrong field does not hide the other three; `what` tells which
// child failed. The tolerance of 1e-3 leaves room for float rounding.
void ExpectPlacement(const Placement& got, const Placement& want, const std::string& what) {
    EXPECT_NEAR(got.X, want.X, 1e-3) << what;
    EXPECT_NEAR(got.Y, want.Y, 1e-3) << what;
    EXPECT_NEAR(got.Width, want.Width, 1e-3) << what;
    EXPECT_NEAR(got.Height, want.Height, 1e-3) << what;
}

// A child whose own size is `size`, with preferred sizes from a LayoutElement.
RectTransform* AddChild(RectTransform* parent, int index, Vector2 size, Vector2 preferred,
                        Vector2 min = {-1, -1}) {
    // `size` is what the child keeps when the group does not control it; the preferred and minimum
    // sizes go to the LayoutElement for a group that does. -1 is passed for a size the child does
    // not ask for.
    auto* rt = UiTestScene::MakeRect(ui_test::Numbered("Child", index), parent, size);
    auto* e = rt->GetGameObject()->AddComponent<LayoutElement>();
    e->SetPreferredSize(preferred.x, preferred.y);
    e->SetMinWidth(min.x);
    e->SetMinHeight(min.y);
    return rt;
}

struct StackCase {
    const char* Name;
    bool Vertical;
    TextAnchor Alignment;
    // Applied to width and height alike: true lets the group set the children's sizes, false
    // leaves them their own.
    bool ControlSize;
    bool ForceExpand;  // along the stack
    // Indexed by child number without a bounds check, so it needs three entries in child order.
    std::vector<Placement> Expected;
};

class StackPlacement : public testing::TestWithParam<StackCase> {};

// Group 400 x 1000 (vertical) or 1000 x 400 (horizontal); padding left 10, right 20, top 30,
// bottom 40; spacing 5; children of own size 150 x 100 with preferred sizes along the stack
// 100, 200, 50 and 150 across it.
TEST_P(StackPlacement, ChildrenArePlacedByPaddingSpacingAlignmentAndSizes) {
    const StackCase& c = GetParam();
    UiTestScene scene;
    const Vector2 groupSize = c.Vertical ? Vector2{400, 1000} : Vector2{1000, 400};
    RectTransform* group = UiTestScene::MakeRect("Group", scene.Root(), groupSize);
    // The two arms have different pointer types, so one is cast to the shared base and the other
    // converts implicitly.
    HorizontalOrVerticalLayoutGroup* layout =
        c.Vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                         group->GetGameObject()->AddComponent<VerticalLayoutGroup>())
                   : group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: the first child of an upper left column lands at X
    // 10, Y 30.
    layout->SetPadding({10, 20, 30, 40});
    layout->SetSpacing(5);
    layout->SetChildAlignment(c.Alignment);
    layout->SetChildControlWidth(c.ControlSize);
    layout->SetChildControlHeight(c.ControlSize);
    // Expansion is switched on only along the stack. Across it stays off, which is why
    // ColumnExpanded keeps its children 150 wide although 400 - 10 - 20 = 370 is available.
    layout->SetChildForceExpandWidth(!c.Vertical && c.ForceExpand);
    layout->SetChildForceExpandHeight(c.Vertical && c.ForceExpand);
    const float along[3] = {100, 200, 50};
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) {
        // The own and preferred lengths differ for the second and third child (100 against 200 and
        // 50), so the result shows which of the two the group used.
        const Vector2 own = c.Vertical ? Vector2{150, 100} : Vector2{100, 150};
        const Vector2 preferred = c.Vertical ? Vector2{150, along[i]} : Vector2{along[i], 150};
        children.push_back(AddChild(group, i, own, preferred));
    }
    scene.World.Step();
    for (int i = 0; i < 3; ++i) {
        ExpectPlacement(PlacementIn(group, children[i]), c.Expected[i],
                        ui_test::Numbered("child ", i));
    }
}

// Each start follows from the one before: in ColumnTopLeftControlled they are 30, 30 + 100 + 5 =
// 135 and 135 + 200 + 5 = 340. ColumnExpanded adds 570 / 3 = 190 to each preferred height and ends
// at 720 + 240 = 960, where the bottom padding of 40 begins. In ColumnLowerRightOwnSizes X is 400
// - 20 - 150 = 230. The last argument turns Name into the test's name, so it must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, StackPlacement,
    testing::Values(
        StackCase{"ColumnTopLeftControlled",
                  true,
                  TextAnchor::UpperLeft,
                  true,
                  false,
                  {{10, 30, 150, 100}, {10, 135, 150, 200}, {10, 340, 150, 50}}},
        // 430 used of 1000: the run starts 570 / 2 further down; across, (370 - 150) / 2 in.
        StackCase{"ColumnCentredControlled",
                  true,
                  TextAnchor::MiddleCenter,
                  true,
                  false,
                  {{120, 315, 150, 100}, {120, 420, 150, 200}, {120, 625, 150, 50}}},
        // The 570 spare units are shared equally as each child is flexible.
        StackCase{"ColumnExpanded",
                  true,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  {{10, 30, 150, 290}, {10, 325, 150, 390}, {10, 720, 150, 240}}},
        // Not controlled: children keep 150 x 100; 380 used, so the run starts 620 further down.
        StackCase{"ColumnLowerRightOwnSizes",
                  true,
                  TextAnchor::LowerRight,
                  false,
                  false,
                  {{230, 650, 150, 100}, {230, 755, 150, 100}, {230, 860, 150, 100}}},
        StackCase{"RowTopLeftControlled",
                  false,
                  TextAnchor::UpperLeft,
                  true,
                  false,
                  {{10, 30, 100, 150}, {115, 30, 200, 150}, {320, 30, 50, 150}}},
        // 390 used of 1000 across: 610 / 2 further right; down, (330 - 150) / 2.
        StackCase{"RowCentredControlled",
                  false,
                  TextAnchor::MiddleCenter,
                  true,
                  false,
                  {{315, 120, 100, 150}, {420, 120, 200, 150}, {625, 120, 50, 150}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HorizontalLayoutGroup, ShortOfRoomChildrenShrinkFromPreferredTowardMinimum) {
    UiTestScene scene;
    RectTransform* group = UiTestScene::MakeRect("Row", scene.Root(), {150, 100});
    auto* layout = group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(false);
    // Each child prefers a width of 100 and accepts 50. The room covers (150 - 100) / (200 - 100)
    // = 0.5 of the way from minimum to preferred, so each gets 50 + 0.5 * 50 = 75.
    RectTransform* a = AddChild(group, 0, {10, 10}, {100, 100}, {50, -1});
    RectTransform* b = AddChild(group, 1, {10, 10}, {100, 100}, {50, -1});
    scene.World.Step();
    // Preferred 200, minimum 100, 150 available: halfway.
    ExpectPlacement(PlacementIn(group, a), {0, 0, 75, 100}, "a");
    ExpectPlacement(PlacementIn(group, b), {75, 0, 75, 100}, "b");
    // The group reports sums over its children, 2 * 50 and 2 * 100, and these do not change to the
    // 150 it was actually given.
    EXPECT_FLOAT_EQ(layout->MinWidth(), 100);
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 200);
}

TEST(VerticalLayoutGroup, InactiveAndIgnoringChildrenTakeNoSlot) {
    UiTestScene scene;
    RectTransform* group = UiTestScene::MakeRect("Column", scene.Root(), {200, 600});
    auto* layout = group->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // Expansion is off so that the offsets below come from the own heights and the spacing alone.
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(10);
    RectTransform* first = AddChild(group, 0, {200, 100}, {-1, -1});
    RectTransform* hidden = AddChild(group, 1, {200, 100}, {-1, -1});
    RectTransform* free = AddChild(group, 2, {200, 100}, {-1, -1});
    RectTransform* last = AddChild(group, 3, {200, 100}, {-1, -1});
    // The two middle children drop out in different ways: one is inactive, the other stays active
    // but opts out of layout. Neither may leave a gap behind, so `last` starts at 100 + 10 = 110,
    // with one spacing and not three.
    hidden->GetGameObject()->SetActive(false);
    free->GetGameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // With the group's height of 600, this position gives Y (600 - 100) / 2 = 250.
    free->SetAnchoredPosition({0, 0});
    scene.World.Step();
    EXPECT_NEAR(PlacementIn(group, first).Y, 0, 1e-3);
    EXPECT_NEAR(PlacementIn(group, last).Y, 110, 1e-3);
    EXPECT_NEAR(PlacementIn(group, free).Y, 250, 1e-3);  // left where it was put: centred
    // Showing the hidden child makes room for it on the next frame.
    hidden->GetGameObject()->SetActive(true);
    scene.World.Step();
    // The shown child returns to its place in child order, ahead of `last`, which moves down to
    // 110 + 100 + 10 = 220.
    EXPECT_NEAR(PlacementIn(group, hidden).Y, 110, 1e-3);
    EXPECT_NEAR(PlacementIn(group, last).Y, 220, 1e-3);
}

struct GridCase {
    const char* Name;
    TextAnchor Alignment;
    GridLayoutGroup::Corner Corner;
    // Expected placement of children 0, 4 and 6 (of 7).
    Placement First, Fifth, Seventh;
};

class GridPlacement : public testing::TestWithParam<GridCase> {};

// Five fixed columns of 100 x 100 cells, spacing 10 x 20, padding 5, in a 600-wide group that
// fits its height to the rows.
TEST_P(GridPlacement, CellsFillRowsFromTheStartCorner) {
    const GridCase& c = GetParam();
    UiTestScene scene;
    RectTransform* group = UiTestScene::MakeRect("Levels", scene.Root(), {600, 50});
    auto* grid = group->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 20});
    grid->SetPadding({5, 5, 5, 5});
    grid->SetConstraint(GridLayoutGroup::ConstraintKind::FixedColumnCount, 5);
    grid->SetChildAlignment(c.Alignment);
    grid->SetStartCorner(c.Corner);
    // Only the height is fitted. The width stays 600, which the centred case depends on.
    group->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        // The own size differs from the cell size, so a 100 x 100 result shows that the grid sized
        // the child.
        cells.push_back(UiTestScene::MakeRect(ui_test::Numbered("Cell", i), group, {30, 30}));
    }
    scene.World.Step();
    // Seven cells in five columns make two rows, so the height grows from 50 to 230.
    EXPECT_NEAR(group->Size().y, 5 + 100 + 20 + 100 + 5, 1e-3);
    ExpectPlacement(PlacementIn(group, cells[0]), c.First, "cell 0");
    ExpectPlacement(PlacementIn(group, cells[4]), c.Fifth, "cell 4");
    ExpectPlacement(PlacementIn(group, cells[6]), c.Seventh, "cell 6");
}

using Corner = GridLayoutGroup::Corner;
// Columns are 100 + 10 = 110 apart and rows 100 + 20 = 120, so cell 4 is at X 5 + 4 * 110 = 445
// and cell 6 at 5 + 110 = 115, 5 + 120 = 125. Starting from the upper right mirrors the columns:
// cell 6 is then fourth from the left, at 5 + 3 * 110 = 335.
INSTANTIATE_TEST_SUITE_P(
    Table, GridPlacement,
    testing::Values(GridCase{"UpperLeft",
                             TextAnchor::UpperLeft,
                             Corner::UpperLeft,
                             {5, 5, 100, 100},
                             {445, 5, 100, 100},
                             {115, 125, 100, 100}},
                    // The 540-wide block sits in the 590 inner width with 25 on each side.
                    GridCase{"Centred",
                             TextAnchor::UpperCenter,
                             Corner::UpperLeft,
                             {30, 5, 100, 100},
                             {470, 5, 100, 100},
                             {140, 125, 100, 100}},
                    GridCase{"FromUpperRight",
                             TextAnchor::UpperLeft,
                             Corner::UpperRight,
                             {445, 5, 100, 100},
                             {5, 5, 100, 100},
                             {335, 125, 100, 100}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ContentSizeFitter, ListGrowsWhenARowIsAddedAndIdleFramesLeaveItAlone) {
    UiTestScene scene;
    RectTransform* content = UiTestScene::MakeRect("Content", scene.Root(), {300, 10});
    auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildControlHeight(true);
    column->SetChildControlWidth(true);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(8);
    column->SetPadding({0, 0, 12, 12});
    content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) AddChild(content, i, {10, 10}, {-1, 120});
    scene.World.Step();
    EXPECT_NEAR(content->Size().y, 12 + 3 * 120 + 2 * 8 + 12, 1e-3);
    // Read after the step that settles the list, so the passes of that step are not counted. Five
    // frames without a change must then add none.
    const uint64_t passes = UISystem::PassCount();
    scene.World.Step(5);
    EXPECT_EQ(UISystem::PassCount(), passes);
    RectTransform* added = AddChild(content, 3, {10, 10}, {-1, 120});
    scene.World.Step();
    EXPECT_NEAR(content->Size().y, 12 + 4 * 120 + 3 * 8 + 12, 1e-3);
    // A row and its gap take 120 + 8 = 128, so the fourth row starts at 12 + 384 = 396.
    ExpectPlacement(PlacementIn(content, added), {0, 12 + 3 * 128, 300, 120}, "added row");
    // A row taller than before moves the rows under it.
    added->GetGameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(200);
    scene.World.Step();
    // Changing the preferred height is enough to trigger a new layout: 528 grows by 80 to 608.
    EXPECT_NEAR(content->Size().y, 12 + 3 * 120 + 200 + 3 * 8 + 12, 1e-3);
}

TEST(LayoutGroup, NestedGroupsFollowTheSizeTheOuterGroupGives) {
    UiTestScene scene;
    RectTransform* outer = UiTestScene::MakeRect("Outer", scene.Root(), {600, 400});
    auto* column = outer->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    // The row's own 10 x 10 is replaced by what the column gives it. The expansion flags are not
    // set in this test, so the expected sizes rest on the groups' defaults.
    RectTransform* row = UiTestScene::MakeRect("Row", outer, {10, 10});
    auto* rowLayout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    rowLayout->SetChildControlWidth(true);
    rowLayout->SetChildControlHeight(true);
    RectTransform* left = AddChild(row, 0, {10, 10}, {-1, -1});
    RectTransform* right = AddChild(row, 1, {10, 10}, {-1, -1});
    // A single step has to settle both levels: the row needs its 600 from the column before it can
    // split it into 2 * 300.
    scene.World.Step();
    ExpectPlacement(PlacementIn(outer, row), {0, 0, 600, 400}, "row");
    ExpectPlacement(PlacementIn(row, left), {0, 0, 300, 400}, "left");
    ExpectPlacement(PlacementIn(row, right), {300, 0, 300, 400}, "right");
    // The outer rect changes size: everything inside follows on the next frame.
    outer->SetSizeDelta({800, 200});
    scene.World.Step();
    ExpectPlacement(PlacementIn(row, right), {400, 0, 400, 200}, "right after resize");
}

}  // namespace
