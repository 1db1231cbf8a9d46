/*
 * Plays real Easy boards in a game world and watches single cards: how they flip, how they shrink
 * away and which of them report that they are gone. The fixture connects its listener before the
 * first deal and enters each test body once the opening reveal is over. From there tests step
 * frames or seconds and read the card's state. Cards can be destroyed during a step, so a test
 * that follows one to its end holds an engine::Ref, which turns false when the card goes.
 */
#include <gtest/gtest.h>

#include "app/theme/GameTheme.h"
#include "engine/core/Connection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/TimeManager.h"
#include "shell/GameEvents.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

class CardBehaviorTest : public testing::Test {
protected:
    void SetUp() override {
        heard = CardBehavior::CardGone.Connect([this](BoardPlaceRef p) { gone.push_back(p); });
        game.ChooseDifficulty(DifficultyType::Easy);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // board that is not in play.
        ASSERT_TRUE(game.WaitUntilPlaying());
    }
    GameWorld game;
    std::vector<BoardPlaceRef> gone;
    // Declared last and so destroyed first, ahead of the vector its handler writes to and ahead of
    // the game.
    engine::Connection heard;
};

TEST_F(CardBehaviorTest, APressTurnsTheCardFaceUpHalfWayThroughTheFlip) {
    CardBehavior* card = game.Cards()[0];
    ASSERT_FLOAT_EQ(card->FlipTime(), app::theme::CARD_FLIP_SECONDS);
    game.Click(card);  // the turn starts on this frame
    EXPECT_TRUE(card->IsNotReady());
    EXPECT_FALSE(card->IsFaceUp()) << "still face down as the flip starts";
    const double half = card->FlipTime() / 2;
    // Half a flip and one more frame, to be past the step that swaps the face.
    game.StepSeconds(half + 1.0 / 60);
    EXPECT_TRUE(card->IsFaceUp());
    EXPECT_EQ(card->MyCardImage->GetColor(), card->WhiteColor);
    EXPECT_TRUE(card->IsNotReady());
    game.StepSeconds(half);
    EXPECT_FALSE(card->IsNotReady());
    EXPECT_TRUE(card->IsFaceUp());
}

TEST_F(CardBehaviorTest, ASecondRevealDuringTheFirstTurnsTheCardBackOnlyOnce) {
    // Each step of a flip, when it runs, drops the same step still waiting from the other
    // reveal: the card shows its face once and turns back once.
    CardBehavior* card = game.Cards()[0];
    ASSERT_FALSE(card->IsFaceUp());
    card->RevealCard();
    game.StepSeconds(0.1);
    card->RevealCard();
    game.StepSeconds(card->FlipTime());
    EXPECT_TRUE(card->IsFaceUp());
    // Long enough for the time the card stays open and for the turn back, with a flip's length to
    // spare.
    game.StepSeconds(game.Controller().RevealTime + 2 * card->FlipTime());
    EXPECT_FALSE(card->IsFaceUp()) << "turned back twice would leave it face up";
    EXPECT_FALSE(card->IsNotReady());
}

TEST_F(CardBehaviorTest, ARemovedCardShrinksForSeventeenStepsAndGoesAtTheEighteenth) {
    CardBehavior* card = game.Cards()[0];
    engine::Ref<CardBehavior> ref(card);
    const float speed = card->CardDeletingSpeed;
    card->TryCardGone();
    // With the removal already begun, a second call must not add extra shrink steps or a second
    // report.
    card->TryCardGone();  // already shrinking: no second removal
    std::vector<float> scales;
    int frames = 0;
    // The ref is tested first because the card pointer dangles once the card is destroyed. The
    // limit of 40 ends the loop if the card never goes.
    while (ref && frames < 40) {
        // Read before the step, so the first value already includes the shrink step that
        // TryCardGone made at once. Seventeen readings thus stand for seventeen shrink steps, the
        // last of them at 0.
        scales.push_back(card->GetTransform()->LocalScale().x);
        game.Step();
        ++frames;
    }
    // The first step runs at once, then one per frame: destroyed at the 18th step.
    EXPECT_EQ(frames + 1, 18);
    ASSERT_GE(scales.size(), 2u);
    EXPECT_NEAR(scales[0] - scales[1], engine::Time::FixedDeltaTime() * speed, 1e-5);
    EXPECT_FLOAT_EQ(scales.back(), 0);
    ASSERT_EQ(gone.size(), 1u) << "a matched card reports once, when destroyed";
}

TEST_F(CardBehaviorTest, CardsRemovedByRestartOrTimeOverReportNothing) {
    GameEvents::RestartAction();  // the old cards go at once, without shrinking
    game.Step();
    EXPECT_EQ(game.AllCards().size(), 4u) << "only the new board";
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Leaves almost no time, so the round is lost within the second stepped below.
    TimeManager::Instance->LoadTimer(0.01f);
    game.StepSeconds(1);
    EXPECT_TRUE(game.AllCards().empty());
    EXPECT_TRUE(gone.empty());
}

TEST_F(CardBehaviorTest, AnEmptyPlaceIsGreyedInertAndShrinksAwayWhenTheRoundEnds) {
    // Lets the board grow after every cleared round, so two boards reach stage 2 rather than four.
    game.Controller().NeedLevelsForGrow = 0;
    for (int board = 0; board < 2; ++board) {  // to Easy stage 2: 3 x 3 with 8 cards
        game.ClearBoard();
        ASSERT_TRUE(game.WaitUntilPlaying());
    }
    CardBehavior* empty = nullptr;
    for (CardBehavior* c : game.AllCards())
        if (c->MyMatrixBoardPlace->Disabled) empty = c;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->MyCardImage->GetColor(), empty->GrayColor);
    EXPECT_FALSE(empty->MyButton->Interactable());
    EXPECT_FALSE(empty->IsFaceUp()) << "an empty place is never revealed";
    engine::Ref<CardBehavior> ref(empty);
    // The cards of the two earlier boards have reported by now and must not be counted.
    gone.clear();
    game.ClearBoard();
    EXPECT_TRUE(empty->IsErasing() || !ref);
    game.StepSeconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gone.size(), 8u) << "only the eight played cards report";
}

// The countdown during a game in play.
using TimeManagerTest = CardBehaviorTest;

TEST_F(TimeManagerTest, TheCountdownReachesExactlyZeroAndThenStandsStill) {
    int overs = 0;
    const engine::Connection counting = TimeManager::TimeOver.Connect([&] { ++overs; });
    // One such frame takes more than the 0.3 s left, so the countdown must stop at 0 and not pass
    // below it.
    game.World().Backend().SetStep(0.5);
    TimeManager::Instance->LoadTimer(0.3f);
    game.Step();
    EXPECT_EQ(TimeManager::Instance->TimerDuration(), 0);
    EXPECT_EQ(overs, 1);
    TimeManager::Instance->AddTimer(5);  // a late bonus raises the time but does not restart it
    game.Step(4);
    EXPECT_EQ(TimeManager::Instance->TimerDuration(), 5);
    EXPECT_EQ(overs, 1);
}

}  // namespace
