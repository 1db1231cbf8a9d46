/*
 * Tests buttons, toggles, sliders and their tints by feeding pointer input to a small scene. Input
 * is only queued when it is injected: the next World.Step delivers it, so the tests inject, step
 * and then check. UiDriver turns an object's path into a screen point and refuses targets the
 * player could not hit, while Input moves the pointer directly where hover or a split press
 * matters. Values set from code, such as a slider's value or a toggle's state, take effect without
 * a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

// One row: three switches that can each silence a button, and the number of clicks its handler
// should then hear.
struct ClickCase {
    const char* Name;
    bool Interactable;
    bool GroupInteractable;
    bool ComponentEnabled;
    int ExpectedClicks;
};

class ButtonClick : public testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, InjectedClickReachesOnlyAnInteractableButton) {
    const ClickCase& c = GetParam();
    UiTestScene scene;
    auto* home = UiTestScene::MakeRect("Home", scene.Root(), {1080, 1920});
    // The group sits on the button's parent, so its row tests a setting inherited from above.
    auto* group = home->GetGameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* play = UiTestScene::MakeButton("PlayButton", home, {400, 140}, {0, -200}, &clicks);
    play->SetInteractable(c.Interactable);
    group->Interactable = c.GroupInteractable;
    play->SetEnabled(c.ComponentEnabled);
    scene.World.Step();
    // Click succeeds in all four rows, also where the button ignores it. It tells whether the
    // pointer could reach the object, not whether a handler ran.
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/Home/PlayButton"));
    EXPECT_EQ(clicks, 0) << "nothing happens before the next frame";
    scene.World.Step();
    EXPECT_EQ(clicks, c.ExpectedClicks);
}

// The first row has everything on; the others switch off one setting at a time, so each must be
// enough by itself to stop the click.
INSTANTIATE_TEST_SUITE_P(Table, ButtonClick,
                         testing::Values(ClickCase{"Interactable", true, true, true, 1},
                                         ClickCase{"NotInteractable", false, true, true, 0},
                                         ClickCase{"GroupNotInteractable", true, false, true, 0},
                                         ClickCase{"ComponentDisabled", true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(UiDriver, RefusesLoudlyWhatThePlayerCouldNotClick) {
    UiTestScene scene;
    int clicks = 0;
    UiTestScene::MakeButton("Play", scene.Root(), {400, 140}, {}, &clicks);
    // Shares the counter with Play, so a stray click on either button would show in the one
    // number.
    Button* hidden = UiTestScene::MakeButton("Hidden", scene.Root(), {400, 140}, {0, 400}, &clicks);
    hidden->GetGameObject()->SetActive(false);
    // A dimmer over the lower half covers the play button.
    Image* dimmer = UiTestScene::MakeImage("Dimmer", scene.Root(), {1080, 960}, {0, -480});
    scene.World.Step();
    auto& log = scene.World.Log();
    // The three refusals give different reasons: no such object, inactive, and covered. None may
    // leave input behind, which is why a frame is stepped before the counter is checked.
    EXPECT_FALSE(UiDriver::Click(scene.GetScene(), "Canvas/Missing"));
    EXPECT_TRUE(log.Contains("Canvas/Missing: no such object"));
    EXPECT_FALSE(UiDriver::Click(scene.GetScene(), "Canvas/Hidden"));
    EXPECT_TRUE(log.Contains("Canvas/Hidden: the object is inactive"));
    EXPECT_FALSE(UiDriver::Click(scene.GetScene(), "Canvas/Play"));
    EXPECT_TRUE(log.Contains("covered by Canvas/Dimmer"));
    scene.World.Step();
    EXPECT_EQ(clicks, 0);
    // Once the dimmer lets the pointer through, the click goes through.
    dimmer->SetRaycastTarget(false);
    EXPECT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/Play"));
    scene.World.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, ClickNeedsPressAndReleaseOnTheSameButton) {
    UiTestScene scene;
    int left = 0, right = 0;
    UiTestScene::MakeButton("Left", scene.Root(), {200, 200}, {-300, 0}, &left);
    UiTestScene::MakeButton("Right", scene.Root(), {200, 200}, {300, 0}, &right);
    scene.World.Step();
    Vector2 a, b;
    // Both points are taken before the press, and a failure ends the test, so a and b are set
    // whenever they are used.
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Left", a));
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Right", b));
    // The press lands on the left button and the release on the right. Neither may count it, and
    // the sum checks both at once.
    Input::PointerDown(a);
    scene.World.Step();
    Input::PointerUp(b);
    scene.World.Step();
    EXPECT_EQ(left + right, 0);
    // A child label under the button passes the click on to it.
    Image* label = UiTestScene::MakeImage("Label", scene.Root()->Find("Left"), {100, 50});
    (void)label;
    // The label has no handler of its own, so the click goes up to the button that holds it.
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/Left/Label"));
    scene.World.Step();
    EXPECT_EQ(left, 1);
}

TEST(Selectable, TintFollowsHoverPressAndInteractable) {
    UiTestScene scene;
    Button* button = UiTestScene::MakeButton("Button", scene.Root(), {300, 120});
    Image* image = button->GetComponent<Image>();
    image->SetColor(Color::FromHex(0x20D98E));
    ColorBlock colors;
    // The tints differ from one another so that a wrong state cannot pass for the right one.
    // Normal keeps its default.
    colors.Highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.Pressed = {0.7f, 0.7f, 0.7f, 1};
    colors.Disabled = {0.5f, 0.5f, 0.5f, 0.5f};
    button->SetColors(colors);
    // Gives a point well off the button: the button reaches 60 units from its centre, and this
    // image is centred 600 away.
    UiTestScene::MakeImage("Elsewhere", scene.Root(), {100, 100}, {0, 600});
    scene.World.Step();
    Vector2 centre, away;
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Button", centre));
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Elsewhere", away));
    EXPECT_EQ(image->GetTint(), colors.Normal);
    Input::PointerMove(centre);
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Highlighted);
    EXPECT_EQ(image->GetColor(), Color::FromHex(0x20D98E)) << "the game's colour stays";
    // The mesh carries the product of the two colours, while GetColor keeps the one that was set.
    // For green, 0xD9 is 217/255 = 0.851, and times 0.9 that gives 0.766.
    EXPECT_EQ(image->GetMesh().Vertices[0].Tint, Color::FromHex(0x20D98E) * colors.Highlighted);
    Input::PointerDown(centre);
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Pressed);
    Input::PointerUp(centre);
    scene.World.Step();
    // The pointer still rests on the button after the release, so the tint goes back to hover and
    // not to normal.
    EXPECT_EQ(image->GetTint(), colors.Highlighted);
    Input::PointerMove(away);
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Normal);
    // A finger's tap: once it lifts, nothing is under it, and the button shows no hover, also
    // when the scene changes under the place it left.
    Input::PointerMove(centre);
    Input::PointerDown(centre);
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Pressed);
    // Lifting and leaving happen in the same frame. The release is still handled, but no pointer
    // remains to hover afterwards.
    Input::PointerUp(centre);
    Input::PointerLeave();
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Normal);
    // A shift of one unit makes the scene change while the button still covers the old spot. A
    // pointer position kept by mistake would bring the hover back here.
    static_cast<RectTransform*>(button->GetTransform())->SetAnchoredPosition({0, 1});
    scene.World.Step();
    EXPECT_EQ(image->GetTint(), colors.Normal);
    button->SetInteractable(false);
    // No step comes before this check: switching the button off must change the tint at once.
    EXPECT_EQ(image->GetTint(), colors.Disabled);
}

TEST(Selectable, ARestingPointerFollowsWhatChangesUnderIt) {
    UiTestScene scene;
    auto* panel = UiTestScene::MakeRect("Panel", scene.Root(), {1080, 1920});
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    Button* button = UiTestScene::MakeButton("Button", panel, {300, 120});
    Image* image = button->GetComponent<Image>();
    ColorBlock colors;
    colors.Highlighted = {0.9f, 0.9f, 0.9f, 1};
    button->SetColors(colors);
    scene.World.Step();
    Vector2 centre;
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Panel/Button", centre));
    // The pointer is placed once and never moved again, so whatever happens to the hover below
    // comes from changes in the scene.
    Input::PointerMove(centre);
    scene.World.Step();
    ASSERT_EQ(image->GetTint(), colors.Highlighted);
    auto* rect = static_cast<RectTransform*>(button->GetTransform());
    // A change to the scene and whether the button should be hovered after it. Change also labels
    // a failure through SCOPED_TRACE.
    struct Step {
        const char* Change;
        std::function<void()> Apply;
        bool Hovered;
    };
    // The steps build on one another: "a raycast target again" undoes the step before it, and
    // "moved back" returns the button under the pointer for the last step. Recolouring and fading
    // keep the hover, since neither takes the button away from the pointer.
    const Step steps[] = {
        {"recoloured", [&] { image->SetColor(Color::FromHex(0xFF8080)); }, true},
        {"its group faded", [&] { group->SetAlpha(0.2f); }, true},
        {"no longer a raycast target", [&] { image->SetRaycastTarget(false); }, false},
        {"a raycast target again", [&] { image->SetRaycastTarget(true); }, true},
        {"moved away",
         [&] {
             rect->SetAnchoredPosition({0, 700});
         },
         false},
        {"moved back",
         [&] {
             rect->SetAnchoredPosition({0, 0});
         },
         true},
        {"hidden", [&] { button->GetGameObject()->SetActive(false); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Change);
        step.Apply();
        // The frame of the change, then the one that finds the scene standing still.
        scene.World.Step(2);
        // Compares two booleans, so a step without hover accepts whatever other tint the button
        // has, as for the hidden one.
        EXPECT_EQ(image->GetTint() == colors.Highlighted, step.Hovered);
    }
}

TEST(Selectable, ARestingPointerIsNotRaycastEveryFrameWhileTheSceneMoves) {
    UiTestScene scene;
    Button* button = UiTestScene::MakeButton("Button", scene.Root(), {300, 120});
    Image* image = button->GetComponent<Image>();
    ColorBlock colors;
    colors.Highlighted = {0.9f, 0.9f, 0.9f, 1};
    button->SetColors(colors);
    // Placed 600 units from the button's centre, so its movement never brings it under the
    // pointer.
    Image* spinning = UiTestScene::MakeImage("Spinner", scene.Root(), {50, 50}, {0, 600});
    auto* spinner = static_cast<RectTransform*>(spinning->GetTransform());
    scene.World.Step();
    Vector2 centre;
    ASSERT_TRUE(UiDriver::ScreenPointOf(scene.GetScene(), "Canvas/Button", centre));
    Input::PointerMove(centre);
    scene.World.Step();
    ASSERT_EQ(image->GetTint(), colors.Highlighted);
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // Something far from the pointer moves every frame for a second (60 frames).
    const uint64_t before = events->HoverLookups();
    for (int i = 0; i < 60; ++i) {
        // x runs from 0 to 6 and starts again, so two passes in a row never give the same place
        // and the scene does not come to rest.
        spinner->SetAnchoredPosition({static_cast<float>(i % 7), 600});
        scene.World.Step();
    }
    // At most 6 lookups in 60 frames, or one in ten on average. One per frame would give 60.
    EXPECT_LE(events->HoverLookups() - before, 6u);
    // Moved under the resting pointer and left there: the hover follows.
    auto* rect = static_cast<RectTransform*>(button->GetTransform());
    rect->SetAnchoredPosition({0, -700});
    // One frame for the move and one in which nothing moves. The button now spans -760 to -640,
    // far from the pointer, so the hover must end.
    scene.World.Step(2);
    EXPECT_EQ(image->GetTint(), colors.Normal);
}

TEST(Toggle, NotifiesOnlyWhenTheStateChanges) {
    UiTestScene scene;
    Image* background = UiTestScene::MakeImage("Music", scene.Root(), {200, 100});
    auto* toggle = background->GetGameObject()->AddComponent<Toggle>();
    Image* check = UiTestScene::MakeImage("Check", background->GetTransform(), {60, 60});
    // The check lies on the middle of the background. Taken out of raycasts, it leaves the pointer
    // to the image that holds the toggle.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    std::vector<bool> heard;
    toggle->OnValueChanged.Subscribe(&heard, [&heard](bool on) { heard.push_back(on); });
    // The toggle starts off, and handing it the graphic is enough to hide the check.
    EXPECT_FALSE(check->IsEnabled());
    // The second call sets the same state again and must not be heard, so one entry is recorded
    // for two calls.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(check->IsEnabled());
    // Switches off without telling listeners, yet the check must still follow the state.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(check->IsEnabled());
    scene.World.Step();
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/Music"));
    scene.World.Step();
    // The click turns the toggle from off to on. Two trues stand side by side because the change
    // to off between them was silent.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetInteractable(false);
    // Click still returns true on the disabled toggle, as it reached the image, but neither the
    // state nor the list may change.
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/Music"));
    scene.World.Step();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard.size(), 2u);
}

TEST(Slider, ValueIsClampedRoundedAndFollowsTheDragAlongTheTrack) {
    UiTestScene scene;
    Image* track = UiTestScene::MakeImage("Time", scene.Root(), {500, 40});
    auto* slider = track->GetGameObject()->AddComponent<Slider>();
    // The fill starts with no width of its own, so the widths measured below come from the slider.
    auto* fill = UiTestScene::MakeRect("Fill", track->GetTransform(), {0, 0});
    auto* handle = UiTestScene::MakeRect("Handle", track->GetTransform(), {40, 0});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetRange(10, 60);
    slider->SetWholeNumbers(true);
    std::vector<float> heard;
    slider->OnValueChanged.Subscribe(&heard, [&heard](float v) { heard.push_back(v); });
    // 200 is clamped to 60 and heard. 75 is clamped to 60 as well, which is no change, so nothing
    // is heard. 22.6 is rounded to 23 and heard, which leaves 60 and 23.
    slider->SetValue(200);
    slider->SetValue(75);
    slider->SetValue(22.6f);
    EXPECT_EQ(heard, (std::vector<float>{60, 23}));
    slider->SetValueWithoutNotify(35);
    EXPECT_EQ(slider->Value(), 35);
    // (35 - 10) / (60 - 10) = 0.5, so the fill below is half of the 500 wide track, 250, and the
    // handle stands at the track's centre.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    scene.World.Step();
    EXPECT_NEAR(fill->WorldRect().width, 250, 1e-3);
    EXPECT_NEAR(handle->WorldRect().center().x, track->GetRectTransform()->WorldRect().center().x,
                1e-3);
    // Drag the handle to 80 % of the track: 10 + 0.8 * 50 = 50.
    const Rect t = track->GetRectTransform()->WorldRect();
    // The drag begins in the middle of the track, at 0.5, and moves on by 0.3 of its width to
    // reach 0.8.
    ASSERT_TRUE(UiDriver::Drag(scene.GetScene(), "Canvas/Time", {0.3f * t.width, 0}));
    scene.World.Step();
    EXPECT_EQ(slider->Value(), 50);
    // The last entry is checked and not the whole list, as a drag may pass through other values on
    // its way.
    EXPECT_EQ(heard.back(), 50);
    // The fill follows the new value: 0.8 × 500 = 400.
    EXPECT_NEAR(fill->WorldRect().width, 400, 1e-3);
}

}  // namespace
