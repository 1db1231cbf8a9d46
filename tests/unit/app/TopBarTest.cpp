#include <gtest/gtest.h>

#include <cmath>

#include "app/scene/TopBar.h"
#include "engine/ui/Text.h"
#include "gameplay/DifficultyType.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

TEST(TopBar, FollowsScoreAndCountdownAndLeavesAQuietBoardUndrawn) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    auto* bar = game.World().GetScene().FindByPath("Canvas/Game/TopBar")->GetComponent<app::TopBarView>();
    ASSERT_NE(bar, nullptr);
    game.Step();
    const auto secondsLeft = [] {
        return std::to_string(static_cast<int>(std::ceil(TimeManager::Instance->TimerDuration())));
    };
    EXPECT_EQ(bar->TimeLabel->GetText(), secondsLeft());
    EXPECT_EQ(bar->ScoreLabel->GetText(), "0");

    // Within one second of the countdown nothing on screen changes, so nothing is marked.
    ASSERT_TRUE(game.StepUntil([] {
        const float t = TimeManager::Instance->TimerDuration();
        return t - std::floor(t) > 0.8f;
    }));
    game.Step();
    const uint64_t stamp = game.World().GetScene().ChangeStamp();
    game.Step(12);
    EXPECT_EQ(game.World().GetScene().ChangeStamp(), stamp);
    game.StepSeconds(0.5);
    EXPECT_EQ(bar->TimeLabel->GetText(), secondsLeft());

    // A cleared board scores the seconds left; the bar shows the new points.
    game.ClearBoard();
    game.Step();
    ASSERT_GT(ScoreManager::Instance->Score, 0);
    EXPECT_EQ(bar->ScoreLabel->GetText(), std::to_string(ScoreManager::Instance->Score));
    EXPECT_EQ(bar->BestLabel->GetText(), std::to_string(ScoreManager::Instance->HighScore));
}

// A countdown grown past what an int holds shows the largest number instead of an undefined one.
TEST(TopBar, ACountdownBeyondTheIntRangeShowsTheLargestNumber) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    auto* bar =
        game.World().GetScene().FindByPath("Canvas/Game/TopBar")->GetComponent<app::TopBarView>();
    ASSERT_NE(bar, nullptr);
    TimeManager::Instance->LoadTimer(1e10f);
    game.Step();
    EXPECT_EQ(bar->TimeLabel->GetText(), "2147483647");
}

}  // namespace
