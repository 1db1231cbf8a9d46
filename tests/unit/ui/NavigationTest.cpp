/*
 * Drives keyboard navigation over a three by three grid of buttons and checks which control is
 * selected, clicked or ringed. The shared scene builds the grid and steps once; a test then
 * presses keys, with one world step after each, and reads the selection back by object name.
 * Selection carries over from one key to the next, so the order of presses within a test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/FocusRing.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

// Nine buttons in three rows of three, 300 apart, named "B<column><row>" (row 0 on top).
struct GridScene : UiTestScene {
    // Both arrays are indexed [column][row], like the names: B10 is column 1 of the top row. Each
    // button gets the address of its counter, so the scene must stay in place while its buttons
    // live.
    int Clicks[3][3]{};
    Button* Buttons[3][3]{};

    GridScene() {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Y points up, so (1 - row) puts row 0 at 300 and row 2 at -300. Rows are the
                // outer loop, so the buttons are also created in reading order.
                Buttons[column][row] =
                    MakeButton(Name(column, row), Root(), {200, 120},
                               {(column - 1) * 300.0f, (1 - row) * 300.0f}, &Clicks[column][row]);
            }
        }
        World.Step();
    }
    static std::string Name(int column, int row) {
        std::string name = ui_test::Numbered("B", column);
        name += std::to_string(row);
        return name;
    }
    std::string Selected() const {
        GameObject* go = Events->CurrentSelected();
        return go ? go->GetName() : "none";
    }
    // The step lets the key take effect, so callers can check the result at once.
    void Press(KeyCode key, Modifier mods = Modifier::None) {
        UiDriver::PressKey(key, mods);
        World.Step();
    }
};

TEST(KeyboardNavigation, ArrowsPickTheNeighbourInEachDirection) {
    GridScene scene;
    scene.Press(KeyCode::Down);
    EXPECT_EQ(scene.Selected(), "B00") << "the first key selects the first control";
    struct Step {
        KeyCode Key;
        const char* Expected;
    };
    // Each entry starts from the selection the previous one left. The repeated B20 and B12 show
    // that arrows stop at the edge and do not wrap.
    const Step steps[] = {{KeyCode::Right, "B10"}, {KeyCode::Right, "B20"}, {KeyCode::Right, "B20"},
                          {KeyCode::Down, "B21"},  {KeyCode::Left, "B11"},  {KeyCode::Down, "B12"},
                          {KeyCode::Down, "B12"},  {KeyCode::Up, "B11"},    {KeyCode::Up, "B10"},
                          {KeyCode::Left, "B00"}};
    for (const Step& s : steps) {
        scene.Press(s.Key);
        EXPECT_EQ(scene.Selected(), s.Expected);
    }
}

TEST(KeyboardNavigation, TabWalksReadingOrderAndShiftTabGoesBack) {
    GridScene scene;
    // Unlike the arrows, Tab wraps: after B22 comes B00 again, and Shift+Tab from there returns to
    // B22.
    const char* forward[] = {"B00", "B10", "B20", "B01", "B11", "B21", "B02", "B12", "B22", "B00"};
    for (const char* expected : forward) {
        scene.Press(KeyCode::Tab);
        EXPECT_EQ(scene.Selected(), expected);
    }
    scene.Press(KeyCode::Tab, Modifier::Shift);
    EXPECT_EQ(scene.Selected(), "B22");
}

TEST(KeyboardNavigation, SkipsControlsThePlayerCannotUse) {
    GridScene scene;
    scene.Buttons[1][0]->SetInteractable(false);
    scene.Buttons[2][0]->GetGameObject()->SetActive(false);
    scene.World.Step();
    scene.Press(KeyCode::Tab);
    EXPECT_EQ(scene.Selected(), "B00");
    scene.Press(KeyCode::Tab);
    EXPECT_EQ(scene.Selected(), "B01") << "the rest of the top row is not usable";
    scene.Press(KeyCode::Right);
    EXPECT_EQ(scene.Selected(), "B11");
    // Past the end of a usable row, the nearest control ahead (not the diagonal neighbour).
    scene.Press(KeyCode::Up);
    // B10 above is disabled, and B00 lies 300 left and 300 up, exactly on the diagonal, so Up
    // leaves the selection on B11.
    scene.Press(KeyCode::Up);
    EXPECT_EQ(scene.Selected(), "B11");
    scene.Press(KeyCode::Left);
    scene.Press(KeyCode::Up);
    EXPECT_EQ(scene.Selected(), "B00");
    // From B00, B11 is 300 across and 300 down, a diagonal again, while B21 is 600 across and only
    // 300 down, so Right takes B21.
    scene.Press(KeyCode::Right);
    EXPECT_EQ(scene.Selected(), "B21");
    // A panel on top (with its own button) hides everything under it from navigation.
    Image* dialog = UiTestScene::MakeImage("Pause", scene.Root(), {1080, 1920});
    int resumed = 0;
    UiTestScene::MakeButton("Resume", dialog->GetTransform(), {300, 120}, {0, 0}, &resumed);
    scene.World.Step();
    // Resume is level with B21, not below it, so Down cannot reach it as a neighbour: the covered
    // selection is given up and the key selects afresh.
    scene.Press(KeyCode::Down);
    EXPECT_EQ(scene.Selected(), "Resume");
    scene.Press(KeyCode::Tab);
    EXPECT_EQ(scene.Selected(), "Resume");
    scene.Press(KeyCode::Enter);
    EXPECT_EQ(resumed, 1);
}

TEST(KeyboardNavigation, EnterAndSpaceSubmitTheSelectedControl) {
    GridScene scene;
    Image* switchImage = UiTestScene::MakeImage("Sound", scene.Root(), {200, 120}, {0, -700});
    auto* toggle = switchImage->GetGameObject()->AddComponent<Toggle>();
    scene.World.Step();
    scene.Press(KeyCode::Tab);
    scene.Press(KeyCode::Right);
    scene.Press(KeyCode::Enter);
    EXPECT_EQ(scene.Clicks[1][0], 1);
    scene.Press(KeyCode::Space);
    EXPECT_EQ(scene.Clicks[1][0], 2);
    // The three presses go from B10 to B11, B12 and then the toggle, which sits below the bottom
    // row.
    for (int i = 0; i < 3; ++i) scene.Press(KeyCode::Down);
    EXPECT_EQ(scene.Selected(), "Sound");
    scene.Press(KeyCode::Space);
    EXPECT_TRUE(toggle->IsOn());
    scene.Press(KeyCode::Enter);
    EXPECT_FALSE(toggle->IsOn());
    // A control that stopped being interactable ignores Enter.
    toggle->SetInteractable(false);
    // Had Enter still worked, the toggle would have gone from off to on.
    scene.Press(KeyCode::Enter);
    EXPECT_FALSE(toggle->IsOn());
}

TEST(KeyboardNavigation, FocusRingSurroundsTheKeyboardSelectionOnly) {
    GridScene scene;
    Button* target = scene.Buttons[1][1];
    ColorBlock colors;
    colors.Selected = {0.8f, 0.8f, 0.8f, 1};
    target->SetColors(colors);
    // A click selects without showing a ring.
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/B11"));
    scene.World.Step();
    EXPECT_EQ(scene.Selected(), "B11");
    FocusRing* ring = scene.Events->GetFocusRing();
    // The ring may not exist before the first key, so either no ring or an inactive one passes.
    EXPECT_TRUE(ring == nullptr || !ring->IsActiveAndEnabled());
    EXPECT_EQ(target->GetComponent<Image>()->GetTint(), colors.Highlighted);
    // From there the keys move on, and the ring follows.
    scene.Press(KeyCode::Left);
    // Left and back again returns to the same button, now selected by keyboard, so its tint
    // changes from Highlighted to Selected.
    scene.Press(KeyCode::Right);
    EXPECT_EQ(scene.Selected(), "B11");
    ring = scene.Events->GetFocusRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsActiveAndEnabled());
    EXPECT_EQ(ring->GetColor(), Color::FromHex(0xFFD627));
    EXPECT_FLOAT_EQ(ring->Thickness(), 6);
    EXPECT_FALSE(ring->RaycastTarget());
    const Rect around = ring->GetRectTransform()->WorldRect();
    const Rect button = target->GetRectTransform()->WorldRect();
    // The ring extends its thickness of 6 beyond each side, so it is 12 wider than the button.
    EXPECT_NEAR(around.xMin(), button.xMin() - 6, 1e-3);
    EXPECT_NEAR(around.yMax(), button.yMax() + 6, 1e-3);
    EXPECT_NEAR(around.width, button.width + 12, 1e-3);
    // The ring is a child of the canvas, not of the button, and must be its last child to draw
    // over the other controls.
    EXPECT_EQ(ring->GetGameObject()->GetParent(), scene.CanvasObject);
    EXPECT_EQ(ring->GetTransform()->GetSiblingIndex(),
              static_cast<int>(scene.CanvasObject->ChildCount()) - 1)
        << "drawn on top";
    EXPECT_FALSE(ring->GetMesh().Vertices.empty());
    EXPECT_EQ(target->GetComponent<Image>()->GetTint(), colors.Selected);
    // A later click elsewhere hides the ring again.
    ASSERT_TRUE(UiDriver::Click(scene.GetScene(), "Canvas/B22"));
    scene.World.Step();
    // The same ring object is kept and only deactivated.
    EXPECT_FALSE(ring->IsActiveAndEnabled());
    EXPECT_EQ(target->GetComponent<Image>()->GetTint(), colors.Normal);
}

}  // namespace
