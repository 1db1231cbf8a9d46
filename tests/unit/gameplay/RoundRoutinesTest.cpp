// The controller's waiting routines belong to the game that started them, a rewarded video
// holds the countdown until it has closed, a pause during a reveal keeps the clock still, and a
// match is seen face up before it shrinks.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "screens/EndGameManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Counters fed by the controller's static events catch a board that is dealt or revealed twice,
// which the cards on screen at the end of a test might not show.
class RoundRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::ShowCards.Subscribe(this, [this] { ++reveals; });
        GameController::NewGame.Subscribe(this, [this] { ++deals; });
    }
    // The events are static and outlive the fixture, while the lambdas hold its address. Without
    // this step an event raised in a later test would write into a destroyed object.
    void TearDown() override {
        GameController::ShowCards.Unsubscribe(this);
        GameController::NewGame.Unsubscribe(this);
    }
    GameController& gc() { return game.Controller(); }
    float TimeLeft() { return TimeManager::Instance->TimerDuration(); }
    // Cards on the board that are not on their way out.
    size_t LiveCards() {
        // A card whose destruction has been requested can still be listed, so it is left out here.
        // Counting it would mix an old board with the new one.
        const auto all = game.AllCards();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](CardBehavior* c) {
            return !c->GetGameObject()->IsDestroyRequested();
        }));
    }

    GameWorld game;
    int reveals = 0;
    int deals = 0;
};

TEST_F(RoundRoutines, ARestartWhileTheNextRoundWaitsDealsOnlyTheNewGamesBoard) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();  // the next board would come one second later
    game.StepSeconds(0.4);
    // Only 0.4 of the one second wait has passed, so the old game's routine is still pending when
    // the new game begins.
    GameEvents::RestartAction();
    // Read after the restart, so whatever the restart raises at once is already in the number and
    // the later check sees just what the following two seconds bring.
    const int dealsAfterRestart = deals;
    // Two seconds outlast the 0.6 seconds left of the old wait. If that routine had survived, its
    // board would have come by now and there would be more than four live cards.
    game.StepSeconds(2);
    EXPECT_EQ(LiveCards(), 4u) << "one board of two pairs, not a second one over it";
    EXPECT_EQ(gc().CardsAmount, 4);
    EXPECT_EQ(deals, dealsAfterRestart + 1) << "only the new game's board was revealed";
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();
    EXPECT_GT(ScoreManager::Instance->Score, 0) << "the new board is played to its end";
}

TEST_F(RoundRoutines, TwoNewGamesBeforeTheBoardIsShownLeaveOneBoard) {
    // A double tap on a package: both deals come while the game panel is still hidden.
    game.ChooseDifficulty(DifficultyType::Easy);
    // One frame lets the first deal get under way before the second choice arrives.
    game.Step();
    game.ChooseDifficulty(DifficultyType::Easy);
    game.StepSeconds(1);
    EXPECT_EQ(LiveCards(), 4u);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();
    EXPECT_EQ(LiveCards(), 0u) << "no card of the first deal is left behind";
}

TEST_F(RoundRoutines, ARestartAfterTimeOverKeepsTheNewGameOnScreen) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Cuts the countdown to a tenth of a second, so time runs out almost at once instead of after
    // a whole round.
    TimeManager::Instance->LoadTimer(0.1f);
    ASSERT_TRUE(game.StepUntil([&] { return !gc().GameStarted(); }, 1));
    game.StepSeconds(0.5);  // the end screen would follow half a second later
    GameEvents::RestartAction();
    // The end screen was due half a second after the restart, so 1.5 seconds give a leftover
    // routine ample time to take over the screen.
    game.StepSeconds(1.5);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_TRUE(game.WaitUntilPlaying());
    // The state alone would miss an end screen that came up and was replaced again, so the
    // presentations are counted too.
    EXPECT_EQ(game.Scene().EndGame->Presentations, 0);
}

TEST_F(RoundRoutines, PlayResumesOnlyAfterTheVideoHasClosedAndRevealsTheBoardOnce) {
    game.World().Device().SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalArea);
    auto* video = game.World().Ads().Rewarded();
    ASSERT_NE(video, nullptr);
    video->CompleteLoad();
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // No frame runs between this reading and the skip, which is why the check behind the video can
    // ask for exactly the same value.
    const float left = TimeLeft();
    const int revealsBefore = reveals;
    GameEvents::SkipAction();
    video->Open();
    video->EarnReward();  // reported while the video still covers the board
    // The reward is already in, so a resume tied to the reward instead of the closing would have
    // revealed the board and started play within these four seconds.
    game.StepSeconds(4);
    EXPECT_FALSE(gc().GameStarted());
    EXPECT_EQ(TimeLeft(), left) << "no time runs behind the video";
    EXPECT_EQ(reveals, revealsBefore);
    video->Close();
    ASSERT_TRUE(game.StepUntil([&] { return gc().GameStarted(); }, 4));
    // A tolerance is needed here, unlike above, because the clock may already have run for a
    // moment in the frame that started play.
    EXPECT_NEAR(TimeLeft(), left, 0.02);
    EXPECT_EQ(reveals, revealsBefore + 1) << "one reveal for one video";
    EXPECT_TRUE(gc().SeenAds());
}

TEST_F(RoundRoutines, AVideoThatFailsToShowLeavesTheGameToBeContinuedFromThePause) {
    game.World().Device().SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalArea);
    auto* video = game.World().Ads().Rewarded();
    ASSERT_NE(video, nullptr);
    video->CompleteLoad();
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    GameEvents::SkipAction();
    // No close follows a failed show, so nothing starts the countdown by itself. Play returns
    // through the ordinary pause and continue below.
    video->FailShow();
    game.StepSeconds(1);
    EXPECT_FALSE(gc().GameStarted());
    GameEvents::PauseAction();
    GameEvents::ContinueAction();
    EXPECT_TRUE(game.StepUntil([&] { return gc().GameStarted(); }, 4));
}

TEST_F(RoundRoutines, APauseDuringTheRevealKeepsTheCountdownStill) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Continuing from a pause shows the board again before play goes on. The second pause further
    // down is meant to fall into that reveal.
    GameEvents::PauseAction();
    GameEvents::ContinueAction();
    game.StepSeconds(1.2);  // the board is face up for its look
    // Makes sure the pause really lands in the reveal. If the timing of the reveal changed, the
    // test would stop here instead of passing for the wrong reason.
    ASSERT_TRUE(gc().CardsReady());
    GameEvents::PauseAction();
    ASSERT_EQ(GameManager::GetGameState(), GameState::Pause);
    const float left = TimeLeft();
    // As long as the limit given to the continued game below, so a reveal that ignored the pause
    // would have started play by now.
    game.StepSeconds(4);
    EXPECT_FALSE(gc().GameStarted());
    EXPECT_EQ(TimeLeft(), left);
    GameEvents::ContinueAction();
    ASSERT_TRUE(game.StepUntil([&] { return gc().GameStarted(); }, 4));
    EXPECT_NEAR(TimeLeft(), left, 0.02);
}

TEST_F(RoundRoutines, EveryCardOfAMatchIsSeenFaceUpBeforeItShrinks) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Taken as a copy, so the list of cards stays intact while the match changes the board.
    const auto pair = game.Groups().begin()->second;
    game.Turn(pair);
    // The loop tests this reference before each use, so it also ends if the card is gone without
    // having been seen erasing.
    engine::Ref<CardBehavior> last = pair.back();
    int faceUpFrames = 0;
    while (last && !last->IsErasing()) {
        // Only frames at full width count, so one in which the card is already smaller adds
        // nothing. The limit is 0.999 and not 1 to leave room for float rounding.
        if (last->IsFaceUp() && last->GetTransform()->LocalScale().x > 0.999f) ++faceUpFrames;
        game.Step();
    }
    EXPECT_GE(faceUpFrames, 4) << "shown whole for a few frames before the removal starts";
}

}  // namespace
