/*
 * Checks how CanvasScaler turns the screen size into a canvas scale, and that the canvas then
 * covers the screen exactly. Each test opens a UiTestScene of a given pixel size, sets up the
 * scaler and steps the world, because new settings and a new screen size take effect in a frame.
 * The table covers the match modes against a reference of 1080 x 1920; the other tests cover the
 * constant factor, a window resize and a mode change at run time.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

// Match has an effect only under MatchWidthOrHeight, where 0 follows the width and 1 the height;
// the Expand and Shrink rows just fill it with 0.
struct ScalerCase {
    const char* Name;
    int Width, Height;
    CanvasScaler::ScreenMatchMode Mode;
    float Match;
    float ExpectedScale;
};

class ScalerModes : public testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerModes, ScaleFactorAndCanvasSizeFollowTheScreen) {
    const ScalerCase& c = GetParam();
    UiTestScene scene(c.Width, c.Height);
    auto* scaler = scene.CanvasObject->GetComponent<CanvasScaler>();
    scaler->SetScreenMatchMode(c.Mode);
    scaler->SetMatchWidthOrHeight(c.Match);
    scene.World.Step();
    EXPECT_NEAR(scene.TheCanvas->ScaleFactor(), c.ExpectedScale, 1e-4);
    EXPECT_NEAR(scene.CanvasObject->GetTransform()->LocalScale().x, c.ExpectedScale, 1e-4);
    // Canvas units times scale must give the screen's pixels: a 1080 x 1080 screen at 0.5625 has a
    // canvas of 1920 x 1920 units.
    const Vector2 size = scene.Root()->Size();
    EXPECT_NEAR(size.x, c.Width / c.ExpectedScale, 1e-2);
    EXPECT_NEAR(size.y, c.Height / c.ExpectedScale, 1e-2);
    // The canvas covers the screen exactly.
    const Rect onScreen = scene.Root()->WorldRect();
    EXPECT_NEAR(onScreen.x, 0, 1e-2);
    EXPECT_NEAR(onScreen.y, 0, 1e-2);
    EXPECT_NEAR(onScreen.width, c.Width, 1e-2);
    EXPECT_NEAR(onScreen.height, c.Height, 1e-2);
}

using Mode = CanvasScaler::ScreenMatchMode;
// Each scale comes from two ratios, width / 1080 and height / 1920. A 1080 x 1080 screen gives 1
// and 0.5625: Expand takes the smaller and Shrink the larger. For 1080 x 2400 they are 1 and 1.25,
// so Expand stays at 1 and Shrink gives 1.25.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalerModes,
    testing::Values(
        ScalerCase{"HalfSizePortraitMatchWidth", 540, 960, Mode::MatchWidthOrHeight, 0, 0.5f},
        ScalerCase{"HalfSizePortraitMatchHeight", 540, 960, Mode::MatchWidthOrHeight, 1, 0.5f},
        ScalerCase{"SquareMatchWidth", 1080, 1080, Mode::MatchWidthOrHeight, 0, 1.0f},
        ScalerCase{"SquareMatchHeight", 1080, 1080, Mode::MatchWidthOrHeight, 1, 0.5625f},
        // Halfway in log2 space: the geometric mean of 1 and 0.5625.
        ScalerCase{"SquareMatchHalfway", 1080, 1080, Mode::MatchWidthOrHeight, 0.5f, 0.75f},
        ScalerCase{"SquareExpand", 1080, 1080, Mode::Expand, 0, 0.5625f},
        ScalerCase{"SquareShrink", 1080, 1080, Mode::Shrink, 0, 1.0f},
        ScalerCase{"WideExpand", 2160, 1920, Mode::Expand, 0, 1.0f},
        ScalerCase{"WideShrink", 2160, 1920, Mode::Shrink, 0, 2.0f},
        ScalerCase{"TallPhoneExpand", 1080, 2400, Mode::Expand, 0, 1.0f},
        ScalerCase{"TallPhoneShrink", 1080, 2400, Mode::Shrink, 0, 1.25f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CanvasScaler, ConstantPixelSizeUsesItsFactor) {
    UiTestScene scene(800, 600);
    auto* scaler = scene.CanvasObject->GetComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    // The reference size plays no part in this mode: 800 x 600 pixels at a factor of 2 leave 400 x
    // 300 units.
    scaler->SetConstantScaleFactor(2);
    scene.World.Step();
    EXPECT_FLOAT_EQ(scene.TheCanvas->ScaleFactor(), 2);
    EXPECT_EQ(scene.Root()->Size(), (Vector2{400, 300}));
}

TEST(CanvasScaler, FollowsAWindowResizeOnTheNextFrame) {
    UiTestScene scene(540, 960);
    scene.World.Step();
    EXPECT_FLOAT_EQ(scene.TheCanvas->ScaleFactor(), 0.5f);
    // Both sizes have the reference's shape, so the width and height ratios agree, first 0.5 and
    // then 1, and the result does not depend on the match value.
    Screen::SetSize(1080, 1920);
    scene.World.Step();
    EXPECT_FLOAT_EQ(scene.TheCanvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(scene.Root()->Size(), (Vector2{1080, 1920}));
}

TEST(CanvasScaler, MatchModeChangeShowsAfterOneFrame) {
    // The home screen's intro reads the scale under Shrink one frame after switching to it.
    UiTestScene scene(1080, 1080);
    scene.World.Step();
    auto* scaler = scene.CanvasObject->GetComponent<CanvasScaler>();
    // Matching the height on a square screen gives 0.5625, while Shrink takes the larger ratio, 1.
    // With the width matched both would be 1 and the mode change could not be seen.
    scaler->SetMatchWidthOrHeight(1);
    scene.World.Step();
    const float before = scene.CanvasObject->GetTransform()->LocalScale().x;
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    scene.World.Step();
    EXPECT_NEAR(before, 0.5625f, 1e-5);
    EXPECT_NEAR(scene.CanvasObject->GetTransform()->LocalScale().x, 1.0f, 1e-5);
}

}  // namespace
