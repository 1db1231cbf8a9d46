/*
 * Drives a scrolling list by wheel, pointer and keyboard, and checks where its content comes to
 * rest and which rows take clicks. Each test builds its own ListScene; input goes in through
 * UiDriver or Input, and the world is stepped before its effect is read. The offset is 0 at the
 * top and 700 at the end, while the normalized position runs the other way, from 1 to 0.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

// A 400 x 300 list in the middle of the screen with ten rows of 100: 700 units to scroll.
struct ListScene : UiTestScene {
    ScrollRect* List = nullptr;
    RectTransform* Content = nullptr;
    // The button of row i counts into Clicks[i] through a pointer its listener keeps, so a scene
    // must not be copied or moved once built.
    int Clicks[10]{};

    explicit ListScene(ScrollRect::Movement movement = ScrollRect::Movement::Clamped) {
        Image* background = MakeImage("List", Root(), {400, 300});
        List = background->GetGameObject()->AddComponent<ScrollRect>();
        List->MovementType = movement;
        RectTransform* viewport = MakeRect("Viewport", background->GetTransform(), {});
        viewport->StretchToParent();
        viewport->GetGameObject()->AddComponent<RectMask2D>();
        Content = MakeRect("Content", viewport, {0, 0});
        // Anchors and pivot on the top edge hang the content from the top of the viewport, so its
        // y offset is the distance scrolled.
        Content->SetAnchors({0, 1}, {1, 1});
        Content->SetPivot({0.5f, 1});
        Content->SetAnchoredPosition({});
        auto* column = Content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        // The column sizes the rows, so the 10 x 10 given to each button below is only a start
        // value. The height comes from each LayoutElement, and the fitter makes the content 10 *
        // 100 = 1000 high.
        column->SetChildControlWidth(true);
        column->SetChildControlHeight(true);
        column->SetChildForceExpandHeight(false);
        Content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 10; ++i) {
            Button* row =
                MakeButton(ui_test::Numbered("Row", i), Content, {10, 10}, {}, &Clicks[i]);
            row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
        }
        List->SetViewport(viewport);
        List->SetContent(Content);
        // Layout runs in this frame, so the tests start from final sizes.
        World.Step();
    }

    static std::string Row(int i) {
        return ui_test::Numbered("Canvas/List/Viewport/Content/Row", i);
    }
    float Scrolled() const { return Content->AnchoredPosition().y; }
};

TEST(ScrollRect, ContentOutsideTheViewportIsClippedForThePointer) {
    ListScene scene;
    EXPECT_NEAR(scene.Content->Size().y, 1000, 1e-3);
    EXPECT_TRUE(UiDriver::IsReachable(scene.GetScene(), ListScene::Row(1)));
    EXPECT_FALSE(UiDriver::IsReachable(scene.GetScene(), ListScene::Row(5)));
    // Row 5 lies below the list, over empty canvas: a press there reaches nothing of the list.
    Vector2 below;
    // A clipped row still has a screen point. The middle of row 5 is 550 below the top of the
    // list, past the 300 that show.
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), ListScene::Row(5), below));
    const Graphic* hit = GraphicRaycaster::Raycast(scene.GetScene(), below);
    EXPECT_TRUE(hit == nullptr || !hit->GetTransform()->IsChildOf(scene.List->GetTransform()));
    EXPECT_FALSE(UiDriver::Click(scene.GetScene(), ListScene::Row(5)));
    // Sends the press without UiDriver, which has just refused the click, so clipping alone must
    // keep it from the row.
    Input::PointerDown(below);
    Input::PointerUp(below);
    scene.World.Step();
    EXPECT_EQ(scene.Clicks[5], 0);
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), ListScene::Row(1)));
    scene.World.Step();
    EXPECT_EQ(scene.Clicks[1], 1);
}

TEST(ScrollRect, WheelMovesTheContentAndStopsAtBothEnds) {
    ListScene scene;
    EXPECT_NEAR(scene.List->VerticalNormalizedPosition(), 1, 1e-5);
    ASSERT_TRUE(UiDriver::Scroll(scene.GetScene(), "Canvas/List", {0, -1}));
    scene.World.Step();
    EXPECT_NEAR(scene.Scrolled(), 80, 1e-3);
    EXPECT_NEAR(scene.List->VerticalNormalizedPosition(), 1 - 80.0f / 700, 1e-4);
    // One notch moved 80, so 50 notches would go 4000 and have to stop at 700.
    ASSERT_TRUE(UiDriver::Scroll(scene.GetScene(), "Canvas/List", {0, -50}));
    scene.World.Step();
    EXPECT_NEAR(scene.Scrolled(), 700, 1e-3);
    EXPECT_NEAR(scene.List->VerticalNormalizedPosition(), 0, 1e-5);
    EXPECT_TRUE(UiDriver::IsReachable(scene.GetScene(), ListScene::Row(9)));
    EXPECT_FALSE(UiDriver::IsReachable(scene.GetScene(), ListScene::Row(1)));
    ASSERT_TRUE(UiDriver::Scroll(scene.GetScene(), "Canvas/List", {0, 50}));
    scene.World.Step();
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
}

TEST(ScrollRect, NormalizedPositionPlacesTheContent) {
    ListScene scene;
    // (1 - 0.5) * 700 = 350, in place at once without a step.
    scene.List->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scene.Scrolled(), 350, 1e-3);
    scene.List->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scene.Scrolled(), 700, 1e-3);
}

TEST(ScrollRect, DragMovesTheContentGlidesOnSlowingDownAndClicksNothing) {
    ListScene scene;
    Vector2 p;
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), ListScene::Row(1), p));
    Input::PointerDown(p);
    scene.World.Step();
    // Six moves of 10 with a frame after each give the list a steady speed to glide on with after
    // the release.
    for (int i = 1; i <= 6; ++i) {
        Input::PointerMove(p + Vector2{0, 10.0f * i});
        scene.World.Step();
    }
    EXPECT_NEAR(scene.Scrolled(), 60, 1e-3) << "the content follows the pointer one to one";
    Input::PointerUp(p + Vector2{0, 60});
    scene.World.Step();
    EXPECT_EQ(scene.Clicks[1], 0) << "a drag is not a click";
    // The huge start value lets the first step pass. After that no step may be longer than the one
    // before, give or take 0.001.
    float previous = scene.Scrolled(), previousStep = 1e9f;
    int frames = 0;
    // The cap ends the loop if the velocity never gets to zero, and the check for fewer than 600
    // frames then fails.
    for (; frames < 600 && scene.List->Velocity().y != 0; ++frames) {
        scene.World.Step();
        const float step = scene.Scrolled() - previous;
        EXPECT_GE(step, 0);
        EXPECT_LE(step, previousStep + 1e-3f);
        previous = scene.Scrolled();
        previousStep = step;
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 600);
    // Over 200 means the glide added more than 140 to the 60 dragged. Under 700 means it slowed to
    // a stop before the end of the list could halt it.
    EXPECT_GT(scene.Scrolled(), 200);
    EXPECT_LT(scene.Scrolled(), 700);
}

TEST(ScrollRect, ClampedDragStopsAtTheTop) {
    ListScene scene;
    // Pulling down by 120 at the top would put the offset at -120; clamped movement holds it at 0.
    ASSERT_TRUE(UiDriver::Drag(scene.GetScene(), "Canvas/List", {0, -120}));
    scene.World.Step(3);
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
}

TEST(ScrollRect, ElasticContentSpringsBackAfterADragPastTheEnd) {
    ListScene scene(ScrollRect::Movement::Elastic);
    Vector2 p;
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/List", p));
    Input::PointerDown(p);
    scene.World.Step();
    Input::PointerMove(p + Vector2{0, -100});
    scene.World.Step();
    const float pulled = scene.Scrolled();
    EXPECT_LT(pulled, 0) << "past the top edge";
    EXPECT_GT(pulled, -100) << "but less than the pointer moved";
    Input::PointerUp(p + Vector2{0, -100});
    // The content is let go while past the edge, and one second must be enough to bring it back to
    // the top.
    scene.World.StepSeconds(1);
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
}

}  // namespace

namespace {

TEST(ScrollRect, KeyboardReachesRowsOutOfViewAndScrollsThemIn) {
    ListScene scene;
    // Six presses end on index 5: the first goes to Row0 and the other five move down one row
    // each.
    for (int i = 0; i < 6; ++i) {
        UiDriver::PressKey(KeyCode::Down);
        scene.World.Step();
    }
    GameObject* selected = scene.Events->CurrentSelected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetName(), "Row5");
    // Row 5 (500..600 from the top) now ends at the bottom of the 300-high view.
    EXPECT_NEAR(scene.Scrolled(), 300, 1e-3);
    EXPECT_TRUE(UiDriver::IsReachable(scene.GetScene(), ListScene::Row(5)));
    UiDriver::PressKey(KeyCode::Enter);
    scene.World.Step();
    EXPECT_EQ(scene.Clicks[5], 1);
}

}  // namespace
