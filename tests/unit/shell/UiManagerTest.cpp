/*
 * Checks which panel the game shows for its state. Tests change the state through GameManager, or
 * call the panel manager directly for states without a panel, then let the animations settle and
 * look at which panels are active. Others press the back key or send the app to the background
 * during play and expect the Pause panel with the countdown stopped. The last suite does the same
 * while a card is still turning, when the pause has to wait.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "gameplay/GameController.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "shell/GameManager.h"
#include "shell/UiManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// The real scene: the panel manager with the thirteen panels.
class UiManagerTest : public ::testing::Test {
protected:
    // The state must be one that has a panel, since the callers use the pointer at once.
    engine::GameObject* Panel(GameState state) { return Ui().PanelOf(state, "state").Get(); }
    UiManager& Ui() { return *game.Scene().Ui; }
    bool Shown(GameState state) { return Panel(state)->ActiveInHierarchy(); }
    // Long enough for any exit and entry animation to have run.
    void Settle() { game.StepSeconds(0.6); }
    std::string StateName(GameState state) {
        return Panel(state)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
    }

    // GoogleTest builds a new fixture for each test, so a test starts with a fresh world on the
    // Home state, whatever the one before it did.
    GameWorld game;
};

TEST_F(UiManagerTest, TheAppOpensOnHomeWithTheFirstShowAndLaterReturnsPlayTheShow) {
    EXPECT_EQ(GameManager::GetGameState(), GameState::Home);
    EXPECT_TRUE(Shown(GameState::Home));
    EXPECT_EQ(StateName(GameState::Home), "FirstShow");
    // Lets the intro on Home run out before the panel is left.
    game.StepSeconds(2.5);
    GameManager::SetGameState(GameState::Packages);
    Settle();
    EXPECT_FALSE(Shown(GameState::Home)) << "the old panel is deactivated after its exit";
    EXPECT_TRUE(Shown(GameState::Packages));
    GameManager::SetGameState(GameState::Home);
    Settle();
    EXPECT_TRUE(Shown(GameState::Home));
    EXPECT_EQ(StateName(GameState::Home), "Show");
}

TEST_F(UiManagerTest, OnlyOnePanelIsShownAfterEachChangeOfState) {
    // The order matters: a state's transition starts from the panel of the state before it. The
    // list begins by leaving Home and ends by coming back to it, so Home is tested as both the old
    // and the new panel.
    for (GameState state :
         {GameState::Packages, GameState::Levels, GameState::Statistics, GameState::Wheel,
          GameState::Rate, GameState::Rank, GameState::EndGame, GameState::Home}) {
        GameManager::SetGameState(state);
        Settle();
        int shown = 0;
        // The numbers 1 to 14 without 13 are the thirteen panels. 13 is LeaderBoard, which has
        // none, and asking for its panel would be an error.
        for (int n = 1; n <= 14; ++n) {
            if (n == 13) continue;
            if (Shown(static_cast<GameState>(n))) ++shown;
        }
        // The count catches an old panel left open; the next check catches a single panel that is
        // the wrong one.
        EXPECT_EQ(shown, 1) << ToString(state);
        EXPECT_TRUE(Shown(state)) << ToString(state);
    }
}

// Languages is an exception to the rule of one panel at a time: Settings stays active beneath it.
// Going back must close Languages alone and leave Settings in its "Show" state.
TEST_F(UiManagerTest, LanguagesOpensOverSettingsAndGoingBackShowsSettingsAgain) {
    GameManager::SetGameState(GameState::Settings);
    Settle();
    GameManager::SetGameState(GameState::Languages);
    Settle();
    EXPECT_TRUE(Shown(GameState::Settings));
    EXPECT_TRUE(Shown(GameState::Languages));
    GameManager::ToLastState();
    Settle();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);
    EXPECT_FALSE(Shown(GameState::Languages));
    EXPECT_TRUE(Shown(GameState::Settings));
    EXPECT_EQ(StateName(GameState::Settings), "Show");
}

TEST_F(UiManagerTest, NoneHidesThePanelAndShowsNothing) {
    GameManager::SetGameState(GameState::None);
    Settle();
    EXPECT_FALSE(Shown(GameState::Home));
}

TEST_F(UiManagerTest, AStateWithoutAPanelIsAnErrorThatEndsOnlyItsTransition) {
    game.StepSeconds(2.5);
    // Clears what start-up wrote, so the messages looked for below come from the two calls in this
    // test.
    game.World().Log().Clear();
    // The manager is called directly, so the state kept by GameManager does not change. The old
    // state's panel is looked up first, and the error there ends the transition before Home is
    // hidden or Packages shown.
    Ui().OnGameStateChanged(GameState::LeaderBoard, GameState::Packages);
    Settle();
    EXPECT_TRUE(game.World().Log().Contains("lastState has no panel: 13"))
        << game.World().Log().All();
    EXPECT_FALSE(Shown(GameState::Packages)) << "nothing is shown";
    EXPECT_TRUE(Shown(GameState::Home)) << "nothing is hidden";

    // Here the old panel exists and is hidden, and then the lookup of the new one fails. That this
    // call gets as far as hiding Home also shows that the earlier error did not stop later
    // transitions.
    Ui().OnGameStateChanged(GameState::Home, GameState::GamePlatformMessage);
    Settle();
    EXPECT_TRUE(game.World().Log().Contains("newState has no panel: 16"))
        << game.World().Log().All();
    EXPECT_FALSE(Shown(GameState::Home)) << "the old panel was hidden before the error";
}

TEST_F(UiManagerTest, TheBackKeyMakesOneBackRequestAndDuringPlayPausesTheGame) {
    game.StepSeconds(2.5);
    // Two changes in a row give the back key a history of Home, Packages, Levels. One back request
    // ends on Packages; two would end on Home.
    GameManager::SetGameState(GameState::Packages);
    GameManager::SetGameState(GameState::Levels);
    Settle();
    // Press and release fall in separate frames, so a handler that answered both would go back
    // twice.
    engine::Input::KeyDown(engine::KeyCode::Escape);
    game.Step();
    engine::Input::KeyUp(engine::KeyCode::Escape);
    game.Step();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Packages) << "one release, one step back";

    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    engine::Input::KeyDown(engine::KeyCode::Escape);
    game.Step();
    engine::Input::KeyUp(engine::KeyCode::Escape);
    game.Step();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    EXPECT_FALSE(game.Controller().GameStarted()) << "the countdown stands still";
    Settle();
    EXPECT_TRUE(Shown(GameState::Pause));
}

TEST_F(UiManagerTest, GoingToTheBackgroundDuringPlaySavesAndPausesWithTheClockStill) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    game.World().GetEngine().SetBackground(true);
    // No frame is stepped between going to the background and these checks, so the save and the
    // stop of the countdown must happen within the call itself. The Pause panel is checked after
    // the return, once its animation has run.
    EXPECT_TRUE(Scores::HasSave());
    EXPECT_FALSE(game.Controller().GameStarted());
    game.World().GetEngine().SetBackground(false);
    Settle();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    EXPECT_TRUE(Shown(GameState::Pause));
}

}  // namespace

namespace {

// A back press, or a trip to the background, while a card turns: the pause waits for the turn
// and then comes, with the countdown standing still.
struct InterruptedTurn {
    // Used as the suffix of the test's name, so it must be unique and free of spaces.
    const char* Name;
    // Runs while the card is turning and steps the world itself, as the two interruptions need
    // different numbers of frames.
    std::function<void(GameWorld&)> Interrupt;
};

class PauseDuringATurn : public ::testing::TestWithParam<InterruptedTurn> {
protected:
    GameWorld game;
};

TEST_P(PauseDuringATurn, EndsInThePausePanelWithTheClockStoppedOnceTheTurnEnds) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // One click sets a card turning. The check after it makes sure the interruption really lands
    // inside the turn; otherwise this would be an ordinary pause.
    game.Click(game.Cards()[0]);
    ASSERT_FALSE(game.Controller().CardsReady()) << "the card is turning";
    GetParam().Interrupt(game);
    ASSERT_TRUE(game.WaitUntilCardsReady());
    // One frame more, since the held-back pause comes after the cards are ready.
    game.Step();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    EXPECT_FALSE(game.Controller().GameStarted());
    // The remaining time is noted once the game is paused. Three seconds later it must be the
    // same, which a countdown still running would fail.
    const float left = TimeManager::Instance->TimerDuration();
    game.StepSeconds(3);
    EXPECT_FLOAT_EQ(TimeManager::Instance->TimerDuration(), left) << "the countdown stands still";
    EXPECT_TRUE(game.Scene().Ui->PanelOf(GameState::Pause, "state")->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PauseDuringATurn,
    ::testing::Values(InterruptedTurn{"BackKey",
                                      [](GameWorld& game) {
                                          engine::Input::KeyDown(engine::KeyCode::Escape);
                                          game.Step();
                                          engine::Input::KeyUp(engine::KeyCode::Escape);
                                          game.Step();
                                      }},
                      InterruptedTurn{"Background",
                                      [](GameWorld& game) {
                                          // Out and back with no frame between, so the pause asked
                                          // for on leaving must survive the return.
                                          game.World().GetEngine().SetBackground(true);
                                          game.World().GetEngine().SetBackground(false);
                                          game.Step();
                                      }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
