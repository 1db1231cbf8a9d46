#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct RectCase {
    const char* Name;
    Vector2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
    Rect ExpectedLocalRect;
    Vector2 ExpectedCenterInParent;  // parent is 1000 x 500, pivot in its centre
};

class RectArithmetic : public testing::TestWithParam<RectCase> {};

TEST_P(RectArithmetic, SizeAndPositionFollowAnchorsAndPivot) {
    testing_support::TestWorld world;
    const RectCase& c = GetParam();
    GameObject* parentGo = GameObject::CreateWith<RectTransform>("parent");
    auto* parent = parentGo->GetComponent<RectTransform>();
    parent->SetSizeDelta({1000, 500});
    auto* rt = GameObject::CreateWith<RectTransform>("child", parent)->GetComponent<RectTransform>();
    rt->SetAnchors(c.AnchorMin, c.AnchorMax);
    rt->SetPivot(c.Pivot);
    rt->SetAnchoredPosition(c.AnchoredPosition);
    rt->SetSizeDelta(c.SizeDelta);
    EXPECT_EQ(rt->GetRect(), c.ExpectedLocalRect);
    const auto corners = rt->GetWorldCorners();
    const Vector2 center{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    EXPECT_NEAR(center.x, c.ExpectedCenterInParent.x, 1e-3);
    EXPECT_NEAR(center.y, c.ExpectedCenterInParent.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectArithmetic,
    testing::Values(
        RectCase{"CentredFixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                 {-100, -50, 200, 100}, {0, 0}},
        RectCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                 {-500, -250, 1000, 500}, {0, 0}},
        RectCase{"BottomBandWithMargin", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-96, 150},
                 {-452, 0, 904, 150}, {0, -250 + 20 + 75}},
        RectCase{"TopLeftPivotCorner", {0, 1}, {0, 1}, {0, 1}, {48, -48}, {300, 120},
                 {0, -120, 300, 120}, {-500 + 48 + 150, 250 - 48 - 60}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Canvas, RootRectCoversTheScreenInCanvasUnits) {
    testing_support::TestWorld world;
    Screen::SetSize(540, 960);
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetScaleFactor(0.5f);
    EXPECT_EQ(canvas->GetRectTransform()->Size(), (Vector2{1080, 1920}));
    Vector2 local;
    ASSERT_TRUE(canvas->GetRectTransform()->ScreenPointToLocal({540, 960}, local));
    EXPECT_NEAR(local.x, 540, 1e-3);
    EXPECT_NEAR(local.y, 960, 1e-3);
}

}  // namespace
