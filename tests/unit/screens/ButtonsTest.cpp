// Buttons pressed through the real input path, by the paths a player's script would use.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/GameController.h"
#include "screens/EndGameManager.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Clicks the object at a path that starts at the scene's root, then runs two frames so the caller
// can check the outcome straight away. The frames run even when the click fails; the result tells
// whether it was delivered.
bool Press(GameWorld& game, const std::string& path) {
    const bool ok = engine::UiDriver::Click(game.World().GetScene(), path);
    game.Step(2);
    return ok;
}

// One row of the table below. `Name` is used both as the panel's part of the object path and as
// the test's name, so it must match the scene and hold only characters that a test name allows.
struct TitledPanel {
    const char* Name;
    GameState State;
};

class TitledPanels : public ::testing::TestWithParam<TitledPanel> {};

// The panel is entered by setting the state directly, so a failure here points at the panel or its
// back button and not at the home menu. The 0.6 s wait lets the change of screen finish before the
// button is pressed.
TEST_P(TitledPanels, ShowTheirTitleAndTheirBackButtonReturnsHome) {
    GameWorld game;
    game.StepSeconds(2.5);
    GameManager::SetGameState(GetParam().State);
    game.StepSeconds(0.6);
    const std::string panel = std::string("Canvas/Panels/") + GetParam().Name;
    // Find starts below the root object, so this path leaves out the leading "Canvas/" that the
    // driver's path needs.
    auto* title = game.Scene().Root->GetTransform()->Find(std::string("Panels/") + GetParam().Name +
                                                          "/Header/Title");
    ASSERT_NE(title, nullptr);
    // Any text will do, so rewording a title does not break the test; an empty title does.
    EXPECT_FALSE(title->GetGameObject()->GetComponent<engine::Text>()->GetText().empty());
    ASSERT_TRUE(Press(game, panel + "/Header/Back")) << game.World().Log().All();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Home);
}

INSTANTIATE_TEST_SUITE_P(App, TitledPanels,
                         ::testing::Values(TitledPanel{"Settings", GameState::Settings},
                                           TitledPanel{"Statistics", GameState::Statistics},
                                           TitledPanel{"Wheel", GameState::Wheel},
                                           TitledPanel{"Rank", GameState::Rank},
                                           TitledPanel{"Rate", GameState::Rate},
                                           TitledPanel{"Languages", GameState::Languages},
                                           TitledPanel{"Packages", GameState::Packages}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Uses separate pointer events in place of Press, because the button has to be looked at while it
// is still held down. Press and release are each followed by a frame, in which the scale changes.
TEST(HomeMenu, AButtonGivesUnderThePressAndComesBackOnRelease) {
    GameWorld game;
    game.StepSeconds(2.5);
    engine::Scene& scene = game.World().GetScene();
    engine::Vector2 p;
    ASSERT_TRUE(engine::UiDriver::ScreenPointOf(scene, "Canvas/Panels/Home/Menu/Wheel", p));
    auto* wheel = game.Scene().Root->GetTransform()->Find("Panels/Home/Menu/Wheel");
    // The pointer is moved onto the button before it goes down, at the same point that
    // ScreenPointOf worked out for the path.
    engine::Input::PointerMove(p);
    engine::Input::PointerDown(p);
    game.Step();
    EXPECT_FLOAT_EQ(wheel->LocalScale().x, 0.96f);
    engine::Input::PointerUp(p);
    game.Step();
    EXPECT_FLOAT_EQ(wheel->LocalScale().x, 1.0f);
}

TEST(HomeMenu, EachRoundButtonOpensItsScreen) {
    GameWorld game;
    const std::pair<const char*, GameState> buttons[] = {{"Settings", GameState::Settings},
                                                         {"Statistics", GameState::Statistics},
                                                         {"Wheel", GameState::Wheel},
                                                         {"Rate", GameState::Rate}};
    // All the buttons are tried in one world. Each round ends by going back to Home, and the wait
    // at the top of the next round gives the menu time to return before it is pressed.
    for (const auto& [name, state] : buttons) {
        game.StepSeconds(2.5);
        ASSERT_TRUE(Press(game, std::string("Canvas/Panels/Home/Menu/") + name));
        EXPECT_EQ(GameManager::GetGameState(), state) << name;
        GameManager::SetGameState(GameState::Home);
    }
}

// Walks one session through game, pause, tuning and home. The order matters: each step needs the
// panel that the step before it left open.
TEST(PausePanel, HomeLeavesTheGameAndTheTuningPanelOpensAndCloses) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    ASSERT_TRUE(Press(game, "Canvas/Panels/Game/BottomBar/Pause"));
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    game.StepSeconds(0.6);
    // The developer's tuning panel opens over the pause panel with F9, not from a button.
    EXPECT_EQ(game.World().GetScene().FindByPath("Canvas/Panels/Pause/Dialog/Tuning"), nullptr);
    // The key is sent while the game is paused, and the frames after it let the panel open.
    engine::UiDriver::PressKey(engine::KeyCode::F9);
    game.Step(2);
    EXPECT_TRUE(game.Scene().Tuning->ActiveInHierarchy());
    ASSERT_TRUE(Press(game, "Canvas/Panels/Tuning/Back"));
    EXPECT_FALSE(game.Scene().Tuning->ActiveInHierarchy());
    // Closing the tuning panel must leave the pause dialog in place and pressable, or this press
    // fails.
    ASSERT_TRUE(Press(game, "Canvas/Panels/Pause/Dialog/Home"));
    EXPECT_EQ(GameManager::GetGameState(), GameState::Home);
    // Going home has to end the run itself, not just change the screen.
    EXPECT_FALSE(game.Controller().GameStarted());
}

// The rate button comes last because it leaves the end screen, and the other buttons are pressed
// there.
TEST(EndScreenButtons, ShareTheScreenOpenTheStoreAndOpenTheRateScreen) {
    GameWorld game;
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    game.Scene().EndGame->ShowCircles(10, 0);  // a new best: every button is offered
    game.StepSeconds(1);
    EXPECT_TRUE(Press(game, "Canvas/Panels/EndGame/Card/Buttons/Share"));
    // The share is not complete in the frame of the click, so the recording device is asked after
    // a second.
    game.StepSeconds(1);
    EXPECT_EQ(game.World().Device().Shares().size(), 1u);
    game.World().Device().SetPlatform(engine::RuntimePlatform::Android);  // a store to open
    // The count is taken just before the press and compared as a difference, so addresses opened
    // earlier do not matter.
    const size_t opened = game.World().Device().OpenedUrls().size();
    EXPECT_TRUE(Press(game, "Canvas/Panels/EndGame/Card/Buttons/Store"));
    EXPECT_EQ(game.World().Device().OpenedUrls().size(), opened + 1);
    ASSERT_TRUE(Press(game, "Canvas/Panels/EndGame/Card/Buttons/Rate"));
    EXPECT_EQ(GameManager::GetGameState(), GameState::Rate);
}

}  // namespace
