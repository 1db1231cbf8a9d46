/*
 * Plays one match, lets the countdown run out and checks the end panel's labels against the score
 * manager, then presses the panel's button and expects a fresh game with the score back at zero.
 */
#include <gtest/gtest.h>

#include "app/scene/EndPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/DifficultyType.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

TEST(EndPanel, ShowsTheScoreWhenTimeRunsOutAndItsButtonDealsANewGame) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    // Kept from before the time runs out: the label must show this value, so the end of the game
    // may not alter the score.
    const int score = ScoreManager::Instance->Score;
    ASSERT_TRUE(game.StepUntil([] { return GameManager::GetGameState() == GameState::EndGame; }, 60));
    game.Step(2);

    auto* view = dynamic_cast<app::EndPanelView*>(game.Scene().EndGame);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(game.Scene().EndPanel->ActiveInHierarchy());
    EXPECT_EQ(view->ScoreLabel->GetText(), std::to_string(score));
    EXPECT_EQ(view->RecordLabel->GetText(), std::to_string(ScoreManager::Instance->HighScore));
    // A lost game shows its score in the game-over red.
    EXPECT_GT(view->ScoreLabel->GetColor().r, 0.9f);

    // The board below is covered: only the panel's button answers.
    ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(), "Canvas/EndGame/Panel/PlayAgain"));
    // The click is handled by the frames stepped here, so state, panel and score are read only
    // after them.
    game.Step(2);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_FALSE(game.Scene().EndPanel->ActiveInHierarchy());
    EXPECT_EQ(ScoreManager::Instance->Score, 0);
    EXPECT_TRUE(game.WaitUntilPlaying());
}

}  // namespace
