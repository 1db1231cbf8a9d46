/*
 * Plays whole games through the controller: dealing, matching, stage growth, pausing, saving,
 * continuing and ending. Most tests choose a difficulty, wait until the opening reveal is over and
 * then act through clicks, game events or direct calls. Results are read from the controller, the
 * timer, the score and the stored save. The tests of continuing work the other way round: they
 * write a save into the preferences first and then raise ContinueAction. Several helpers and
 * switches are static, so a test that replaces one puts the old value back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Connection.h"
#include "engine/core/Time.h"
#include "engine/image/Sprite.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "gameplay/BoardDeal.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/GameServices.h"
#include "gameplay/Progression.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "gameplay/SoundSwitches.h"
#include "gameplay/TimeManager.h"
#include "screens/EndGameManager.h"
#include "services/GameScores.h"
#include "services/SoundManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

using testing_support::GameWorld;

namespace {

// Common ground for tests that start a new game. The timer and score helpers look up the static
// Instance on each call, so they always mean the objects of the current world and may be used only
// while the game member lives.
class GameControllerTest : public testing::Test {
protected:
    GameWorld game;
    GameController& gc() { return game.Controller(); }
    TimeManager& timer() { return *TimeManager::Instance; }
    ScoreManager& score() { return *ScoreManager::Instance; }
    // The raw text of the save, as it would be found after a sudden end of the game.
    std::string Stored() { return game.World().Prefs().GetString(Scores::SAVE_KEY, ""); }
    // Clears boards until the controller has dealt `stage` of `difficulty`.
    void PlayUntilStage(int difficulty, int stage) {
        // The stage is tested before a board is played, so the function returns with the wanted
        // board dealt but untouched, perhaps still in its reveal. Callers that go on to play must
        // wait first. The bound of 80 rounds turns a game that never gets there into a failure. A
        // failed assertion leaves only this helper, not the calling test.
        for (int guard = 0; guard < 80; ++guard) {
            if (gc().CurrentDifficulty() == difficulty && gc().CurrentStage() == stage) return;
            ASSERT_TRUE(game.WaitUntilPlaying());
            // Bonus and loss of time play no part here: the countdown is refilled for each board
            // so that it cannot end the game on the way.
            timer().LoadTimer(500);  // plenty of time for a bot
            game.ClearBoard();
        }
        FAIL() << "never reached difficulty " << difficulty << " stage " << stage;
    }
};

TEST_F(GameControllerTest, ANewEasyGameDealsTwoPairsSizedToTheBoardWidth) {
    game.ChooseDifficulty(DifficultyType::Easy);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(gc().CardsAmount, 4);
    EXPECT_EQ(game.AllCards().size(), 4u);
    const float w = game.Scene().Board->GetRect().width;
    // The side is derived from the board's width for two columns with a spacing of 10, so it
    // follows the window and is not a fixed size.
    EXPECT_FLOAT_EQ(gc().CardWidthHeight(), BoardDeal::CardSide(w, 10, 2));
    EXPECT_FLOAT_EQ(timer().TimerDuration(), 30);
    // The cards are dealt and the time is loaded, but play begins only after the reveal. By then
    // every card is closed again, which the last check confirms.
    EXPECT_FALSE(gc().GameStarted());
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_EQ(gc().ClosedCard, gc().CardsAmount);
}

TEST_F(GameControllerTest, EachStageRepeatsOnceBeforeTheBoardGrows) {
    game.ChooseDifficulty(DifficultyType::Easy);
    std::vector<int> stages;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(game.WaitUntilPlaying());
        // Read before the clear, since clearing the board may move the controller to the next
        // stage.
        stages.push_back(gc().CurrentStage());
        game.ClearBoard();
    }
    EXPECT_EQ(stages, (std::vector<int>{0, 0, 1, 1, 2}));
    // Easy stage 2 is 3 x 3 with 8 cards: the top of the last column is an empty, grey place.
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Five boards are cleared by now, the fifth being the first round of stage 2. The sixth is its
    // second round, so the layout is still that of stage 2.
    const auto all = game.AllCards();
    ASSERT_EQ(all.size(), 9u);
    int empty = 0;
    for (CardBehavior* c : all) {
        if (!c->MyMatrixBoardPlace->Disabled) continue;
        ++empty;
        // Indices start at 0 and hold the column, then the row, so (2, 2) is the last place of a 3
        // x 3 board.
        EXPECT_EQ(c->MyMatrixBoardPlace->MIndex, engine::Vector2(2, 2));
        EXPECT_EQ(c->MyCardImage->GetColor(), c->GrayColor);
    }
    EXPECT_EQ(empty, 1);
}

TEST_F(GameControllerTest, EasyStageSevenLeadsToNormalStageZeroInMatchesOfThree) {
    game.ChooseDifficulty(DifficultyType::Easy);
    PlayUntilStage(0, 7);
    // Starts from the first board of Easy stage 7 and plays on until the difficulty index changes
    // from 0 to 1.
    PlayUntilStage(1, 0);
    EXPECT_TRUE(GameController::CompletedEasy());
    EXPECT_EQ(gc().CardLayout, engine::Vector2(3, 2));
    EXPECT_EQ(gc().CardsAmount, 6);
    // Six cards in groups of three, so two pictures are on the board.
    for (auto& [picture, cards] : game.Groups()) EXPECT_EQ(cards.size(), 3u) << picture;
    EXPECT_TRUE(gc().StartedFromEasy());
    // Two values differ from here on: the controller's difficulty index has moved to Normal, while
    // the chosen package in Scores still says Easy.
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyName, "Easy")
        << "the package chosen stays on the HUD";
}

TEST_F(GameControllerTest, ClearingAdvanceStageTenWinsWithoutAnotherBoard) {
    game.ChooseDifficulty(DifficultyType::Advance);
    PlayUntilStage(2, 10);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Without this the stage would need a second cleared round before it counts as complete.
    gc().NeedLevelsForGrow = 0;  // this round completes the stage
    timer().LoadTimer(500);
    game.ClearBoard();
    game.StepSeconds(1.2);
    EXPECT_TRUE(gc().Win());
    EXPECT_TRUE(GameController::CompletedAdvance());
    EXPECT_FALSE(gc().HaveBoard());
    EXPECT_TRUE(game.AllCards().empty());
    // A finished game must leave nothing to continue.
    EXPECT_FALSE(Scores::HasSave());
    // The win is known first. The change to the end screen is given its own wait, so the two are
    // checked apart.
    game.StepSeconds(1.2);
    EXPECT_EQ(GameManager::GetGameState(), GameState::EndGame);
}

TEST_F(GameControllerTest, AMatchAddsBonusTimeForEveryCardStillOnTheBoard) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    auto groups = game.Groups();
    ASSERT_EQ(groups.size(), 2u);
    // Each frame the countdown loses one frame step; the frame of a clear gains the bonus.
    auto bonusOf = [&](const std::vector<CardBehavior*>& cards) {
        // Turns the whole group, then looks for the one frame in which the time rises. The search
        // ends after 60 frames with 0, which fails the checks below.
        game.Turn(cards);
        for (int i = 0; i < 60; ++i) {
            const float before = timer().TimerDuration();
            game.Step();
            // Adding the frame's own delta back cancels the normal loss. A plain frame gives about
            // 0, and a frame that also adds 4 s gives -1/60 + 4 + 1/60 = 4.
            const float gained = timer().TimerDuration() - before + engine::Time::DeltaTime();
            // Half a second lies well above rounding noise and below the smallest bonus expected
            // here, 2.
            if (gained > 0.5f) return gained;
        }
        return 0.0f;
    };
    EXPECT_NEAR(bonusOf(groups.begin()->second), 4.0f, 1e-3);  // 4 cards not yet gone
    // Lets the first pair shrink away, so that it is no longer counted when the second pair is
    // matched.
    game.StepSeconds(0.5);
    EXPECT_NEAR(bonusOf(std::next(groups.begin())->second), 2.0f, 1e-3);  // 2 cards left
    // The round's points are the seconds left when the last card went, rounded.
    game.StepSeconds(0.5);
    EXPECT_FALSE(gc().GameStarted());
    // The Easy multiplier is 1, so the points equal the rounded seconds. The timer can still be
    // read here because the round is over and the countdown has stopped.
    EXPECT_EQ(score().Score, static_cast<int>(std::nearbyint(timer().TimerDuration())));
}

TEST_F(GameControllerTest, ThreeCardsOfWhichOneDiffersAllTurnBack) {
    game.ChooseDifficulty(DifficultyType::Medium);
    ASSERT_TRUE(game.WaitUntilPlaying());
    auto groups = game.Groups();
    ASSERT_GE(groups.size(), 2u);
    auto first = groups.begin()->second;
    auto other = std::next(groups.begin())->second;
    // Medium collects three cards before it compares. Two of one picture and one of another make
    // the smallest possible miss.
    std::vector<CardBehavior*> attempt = {first[0], first[1], other[0]};
    game.Turn(attempt);
    // Touches are locked from the third card until the miss is resolved, so no fourth card can
    // join the attempt.
    EXPECT_TRUE(gc().LockTouch());
    // First a moment at which the player can still see the three cards, then the turn back.
    game.StepSeconds(0.5);
    for (CardBehavior* c : attempt) EXPECT_TRUE(c->IsFaceUp());
    game.StepSeconds(1.0);
    ASSERT_TRUE(game.WaitUntilCardsReady());
    for (CardBehavior* c : attempt) {
        EXPECT_FALSE(c->IsFaceUp());
        EXPECT_FALSE(c->IsErasing());
    }
    EXPECT_FALSE(gc().LockTouch());
    // The collection must be empty again, or the next attempt would start with cards left over
    // from this one.
    EXPECT_EQ(gc().AmountCardsForCheck, 0);
    EXPECT_EQ(game.Cards().size(), 6u);
}

TEST_F(GameControllerTest, PressesThatMayNotTurnACardAreIgnored) {
    game.ChooseDifficulty(DifficultyType::Easy);
    game.StepSeconds(0.6);  // the reveal runs: not started yet
    CardBehavior* card = game.Cards()[0];
    game.Click(card);
    EXPECT_EQ(gc().AmountCardsForCheck, 0) << "a card turned during the reveal is not collected";
    ASSERT_TRUE(game.WaitUntilPlaying());

    // Two fingers are reported while the press itself is the same as below, so the touch count
    // alone makes the difference.
    engine::Input::SetTouches(2);
    game.Click(card);
    // Back to no touches, with one frame stepped, before the press that has to count.
    engine::Input::SetTouches(0);
    game.Step();
    EXPECT_EQ(gc().AmountCardsForCheck, 0) << "a second finger on the screen";

    game.Click(card);
    EXPECT_EQ(gc().AmountCardsForCheck, 1);
    // Waits out the flip, so that the second press is refused because the card is face up and not
    // because it is still turning.
    ASSERT_TRUE(game.WaitUntilCardsReady());
    game.Click(card);  // already face up
    EXPECT_EQ(gc().AmountCardsForCheck, 1);
}

TEST_F(GameControllerTest, TheSameCardReportedTwiceCountsOnce) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    CardBehavior* card = game.Cards()[0];
    // Calls the handler directly, as a press on the same card would already be stopped earlier.
    // The handler has to keep its own collection free of duplicates, or one card could complete a
    // pair with itself.
    gc().CardBehaviorOnCardTurned(card);
    gc().CardBehaviorOnCardTurned(card);
    EXPECT_EQ(gc().AmountCardsForCheck, 1);
}

// A clear is written at once, however soon after another one it comes: none waits for a
// cool-down, and none is dropped.
TEST_F(GameControllerTest, TwoCardsGoneAFractionApartAreEachWrittenAtOnce) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.StepSeconds(1);
    // A copy, not a reference: places leave the controller's list as cards go, and board[1] must
    // still mean the second place after the first has gone.
    const BoardList board = gc().GameMatrix();
    auto storedCards = [&] {
        GameSave read;
        std::string error;
        EXPECT_TRUE(GameSave::FromJson(Stored(), read, error)) << error;
        // A save without a board gives 99, a size that no check here expects, so it cannot pass by
        // chance.
        return read.CurrentGameBoard ? read.CurrentGameBoard->size() : size_t{99};
    };
    // Reports the card as gone without a match. Only the writing of the save is under test, and
    // the four cards become three.
    gc().CardBehaviorOnCardGone(board[0]);
    EXPECT_EQ(storedCards(), 3u);
    for (int i = 0; i < 3; ++i) game.Step();  // 0.05 s
    gc().CardBehaviorOnCardGone(board[1]);
    EXPECT_EQ(storedCards(), 2u);
    // A second later the count is unchanged, so no delayed write has put an older state over the
    // newer one.
    game.StepSeconds(1);
    EXPECT_EQ(storedCards(), 2u);
}

// The tap that completes a group writes the game at once, before its cards begin to shrink; the
// board's last group too, as a cleared board with its points (the bonus of its clear counted),
// so a page closed while the cards go keeps it. Success then writes the points it counts.
TEST_F(GameControllerTest, EachGroupIsInTheStoreAtTheTapThatCompletesIt) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    auto groups = game.Groups();
    ASSERT_EQ(groups.size(), 2u);
    auto stored = [&] {
        GameSave read;
        std::string error;
        EXPECT_TRUE(GameSave::FromJson(Stored(), read, error)) << error;
        return read;
    };
    struct Row {
        const char* group;
        size_t cardsLeft;
        bool boardCleared;
    };
    // The rows run in order on one board and depend on each other: the second pair is the last one
    // only because the first row has removed the other.
    const Row rows[] = {{"a pair that leaves cards", 2, false}, {"the board's last pair", 0, true}};
    auto group = groups.begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        const std::vector<CardBehavior*> cards = (group++)->second;
        game.Turn(cards);
        // The checks below are about the moment of the tap. Were a card already erasing, the save
        // might have been written by a later step.
        for (CardBehavior* card : cards) ASSERT_FALSE(card->IsErasing()) << "past the tap";
        const GameSave at = stored();
        ASSERT_TRUE(at.CurrentGameBoard);
        EXPECT_EQ(at.CurrentGameBoard->size(), row.cardsLeft);
        EXPECT_EQ(at.CurrentStage, 0);
        // Easy: one second a card still on the board is added, one point a second left.
        const float bonus = static_cast<float>(row.cardsLeft + 2);
        // The running timer does not hold the bonus yet, but the save must. The matched pair still
        // counts as on the board, so the bonus is 2 + 2 = 4 in the first row and 0 + 2 = 2 in the
        // second.
        EXPECT_NEAR(at.CurrentTime, timer().TimerDuration() + bonus, 1e-3);
        // Points exist only for a cleared board. With 26.3 s on the timer, the last pair would
        // store 26.3 + 2 = 28.3, rounded to 28.
        const int points = row.boardCleared
                               ? static_cast<int>(std::nearbyint(timer().TimerDuration() + bonus))
                               : 0;
        EXPECT_EQ(at.CurrentPoints, points);
        // Lets the pair go, and after the last pair gives Success time to run, before the store is
        // read again.
        game.StepSeconds(1);
    }
    EXPECT_FALSE(gc().GameStarted()) << "the board is cleared";
    EXPECT_GT(score().Score, 0);
    // After the round the stored points must be those the player sees, so that continuing later
    // shows the same score.
    EXPECT_EQ(stored().CurrentPoints, score().Score);
    EXPECT_TRUE(stored().CurrentGameBoard->empty());
}

TEST_F(GameControllerTest, AGameThatEndsWhileASaveWaitsIsNotWrittenBack) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.StepSeconds(1);
    gc().CardBehaviorOnCardGone(gc().GameMatrix()[0]);  // a save now waits 0.1 s
    timer().LoadTimer(0.01f);                           // and time runs out meanwhile
    // Long enough for the time to run out and for anything still waiting to be written.
    game.StepSeconds(1);
    EXPECT_FALSE(Scores::HasSave());
    // Going to the background must not bring back the save of a game that has already ended.
    game.World().GetEngine().SetBackground(true);  // the app goes to the background
    game.World().GetEngine().SetBackground(false);
    EXPECT_FALSE(Scores::HasSave());
}

TEST_F(GameControllerTest, TimeOverRemovesTheCardsSilentlyAndShowsTheResult) {
    // Stored before the game begins, so that the end screen has an older record to show.
    game.World().Prefs().SetInt(ScoreManager::HIGHSCORE, 77);
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    int gone = 0;
    // Counts the cards that report as gone. Cards removed because time ran out must not, so the
    // count stays 0 while the board empties.
    engine::Connection counting = CardBehavior::CardGone.Connect([&](BoardPlaceRef) { ++gone; });
    timer().LoadTimer(0.3f);
    game.StepSeconds(0.5);
    // The round and its save end first. The cards and the end screen follow, which is why the
    // remaining checks come after further waits.
    EXPECT_FALSE(gc().GameStarted());
    EXPECT_FALSE(gc().HaveBoard());
    EXPECT_FALSE(Scores::HasSave());
    game.StepSeconds(1.0);
    EXPECT_TRUE(game.AllCards().empty());
    EXPECT_EQ(gone, 0);
    counting.Reset();
    EXPECT_EQ(GameManager::GetGameState(), GameState::EndGame);
    game.StepSeconds(0.1);
    // The result is shown once, with the stored record of 77.
    EXPECT_EQ(game.Scene().EndGame->Presentations, 1);
    EXPECT_EQ(game.Scene().EndGame->LastRecord, 77);
}

TEST_F(GameControllerTest, PauseStopsTheCountdownAndContinueShowsTheBoardFirst) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    GameEvents::PauseAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    // Taken after the pause, so any change from here on would be time lost while paused.
    const float left = timer().TimerDuration();
    game.StepSeconds(5);
    EXPECT_FLOAT_EQ(timer().TimerDuration(), left);
    GameEvents::ContinueAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    // Into the renewed reveal. The state is GamePlay again, yet the countdown stands still until
    // the cards have closed.
    game.StepSeconds(0.5 + 0.2);
    EXPECT_TRUE(game.Cards()[0]->IsFaceUp()) << "the whole board shows again";
    EXPECT_FLOAT_EQ(timer().TimerDuration(), left);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.StepSeconds(1);
    EXPECT_LT(timer().TimerDuration(), left);
}

TEST_F(GameControllerTest, ADisabledControllerHearsNothingAndListensOnceWhenEnabledAgain) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    // Other objects may listen to the same event, so the test compares with this count and not
    // with a fixed number.
    const size_t listening = GameEvents::OnPauseAction.Count();
    gc().SetEnabled(false);
    EXPECT_EQ(GameEvents::OnPauseAction.Count(), listening - 1);
    GameEvents::PauseAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    gc().SetEnabled(true);
    // Enabling an enabled controller must not connect a second time, or one pause would be handled
    // twice.
    gc().SetEnabled(true);
    EXPECT_EQ(GameEvents::OnPauseAction.Count(), listening);
    GameEvents::PauseAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
}

TEST_F(GameControllerTest, SkipIsIgnoredAndPauseWaitsWhileACardFlips) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.Click(game.Cards()[0]);
    // Confirms that the flip has begun. With the card at rest the pause would act at once and the
    // test would prove nothing.
    ASSERT_FALSE(gc().CardsReady());
    GameEvents::PauseAction();
    GameEvents::SkipAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay) << "not in the middle of a turn";
    EXPECT_TRUE(gc().GameStarted());
    EXPECT_FALSE(gc().SeenAds());
    // The pause is kept, and comes as soon as the card has turned.
    ASSERT_TRUE(game.WaitUntilCardsReady());
    // The wait ends when the card is ready; one more frame lets the kept pause take effect.
    game.Step();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    EXPECT_FALSE(gc().GameStarted());
    // The skip was dropped, not kept like the pause: it has no effect even after the card has
    // turned.
    EXPECT_FALSE(gc().SeenAds());
}

TEST_F(GameControllerTest, APauseWaitingForATurnIsDroppedByARestart) {
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.Click(game.Cards()[0]);
    GameEvents::PauseAction();
    GameEvents::RestartAction();
    // By now the cards of the new board are ready. A pause kept from the old board would have
    // taken effect and the state would be Pause.
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
}

TEST_F(GameControllerTest, ASecondControllerRemovesItsOwnObject) {
    engine::GameObject* second = engine::GameObject::Create("SecondController");
    second->AddComponent<GameController>();
    // Gives the second object a frame in which to disappear. The first controller must remain the
    // Instance throughout.
    game.Step();
    EXPECT_EQ(GameController::Instance, &gc());
    EXPECT_EQ(game.World().GetScene().FindByPath("SecondController"), nullptr);
}

}  // namespace

namespace {

// One damaged save with the outcome expected of it. The same test body runs for each value, so a
// new kind of damage needs only a new row.
struct BrokenSave {
    // Becomes part of the test's name, so it must be unique in its list and made of letters and
    // digits.
    const char* Name;
    const char* Text;
    const char* Problem;  // part of the one log line
    int NewDifficulty;    // the difficulty index of the new game
};

class ContinuingABrokenSave : public testing::TestWithParam<BrokenSave> {
protected:
    GameWorld game;
};

TEST_P(ContinuingABrokenSave, LogsOnceDeletesItAndStartsANewGameOfItsDifficulty) {
    const BrokenSave& c = GetParam();
    game.World().Prefs().SetString(Scores::SAVE_KEY, c.Text);
    ASSERT_TRUE(Scores::HasSave());
    // Drops what creating the world logged, so that the count of 1 covers only the attempt to
    // continue.
    game.World().Log().Clear();
    GameEvents::ContinueAction();
    // The fixed phrase is counted and the row's own text is then searched for. A save with one
    // fault must not produce a line for each check it passes through.
    EXPECT_EQ(game.World().Log().Count("cannot be continued"), 1) << game.World().Log().All();
    EXPECT_TRUE(game.World().Log().Contains(c.Problem)) << game.World().Log().All();
    EXPECT_FALSE(Scores::HasSave());
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(game.Controller().CurrentDifficulty(), c.NewDifficulty);
    EXPECT_EQ(game.Controller().CurrentStage(), 0);
    // A group has two cards more than the difficulty index, and stage 0 deals two groups: 4 cards
    // for Easy, 6 for Normal and 8 for Advance.
    EXPECT_EQ(game.Controller().CardsAmount, (c.NewDifficulty + 2) * 2);
    EXPECT_TRUE(game.WaitUntilPlaying());
}

// Where the text cannot be read as a save, or its difficulty lies outside the table, the new game
// is Easy, index 0. Otherwise the record's own difficulty is kept, as in NullBoard, which starts
// Normal. Card counts leave out disabled places: ThreeCardsOnEasy has four places, one of them
// disabled, and 3 is no multiple of 2. PairsOnAdvance has 6 cards where groups of 4 are needed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ContinuingABrokenSave,
    testing::Values(
        BrokenSave{"NotJson", "{\"CurrentPoints\":", "not a saved game", 0},
        BrokenSave{"WrongType", "{\"CurrentStage\":\"three\"}", "not a saved game", 0},
        BrokenSave{"NullBoard",
                   "{\"CurrentPoints\":5,\"CurrentGameBoard\":null,\"CurrentDifficultyIndex\":1}",
                   "no board", 1},
        BrokenSave{"StageOutsideTheTable",
                   "{\"CurrentGameBoard\":[{\"MIndex\":{\"x\":0.0,\"y\":0.0},\"MTransform\":{\"x\":"
                   "0.0,\"y\":0.0},\"SpriteName\":\"star\",\"Disabled\":false}],"
                   "\"CurrentDifficultyIndex\":2,\"CurrentStage\":11}",
                   "stage 11", 2},
        BrokenSave{"UnknownPicture",
                   "{\"CurrentGameBoard\":[{\"MIndex\":{\"x\":0.0,\"y\":0.0},\"MTransform\":{\"x\":"
                   "0.0,\"y\":0.0},\"SpriteName\":\"../../etc/passwd\",\"Disabled\":false}],"
                   "\"CurrentDifficultyIndex\":1,\"CurrentStage\":0}",
                   "is not one of the game's", 1},
        BrokenSave{
            "PictureTheGameNeverHad",
            "{\"CurrentGameBoard\":[{\"SpriteName\":\"zebra\"}],\"CurrentDifficultyIndex\":0}",
            "\"icons/zebra\" is not one of the game's", 0},
        BrokenSave{"MorePlacesThanTheStageHas",
                   "{\"CurrentGameBoard\":[{\"SpriteName\":\"star\"},{\"SpriteName\":\"star\"},"
                   "{\"SpriteName\":\"star\"},{\"SpriteName\":\"star\"},{\"SpriteName\":"
                   "\"star\"}],\"CurrentDifficultyIndex\":0,\"CurrentStage\":0}",
                   "more than the 4 of its stage", 0},
        // Hand-edited: each would have continued (a difficulty outside the table as Easy), the
        // time as the round's points, and a board that can never be cleared.
        BrokenSave{"DifficultyPastTheTable",
                   "{\"CurrentGameBoard\":[],\"CurrentDifficultyIndex\":99}",
                   "difficulty 99 is not one of the game's", 0},
        BrokenSave{"NegativeDifficulty", "{\"CurrentGameBoard\":[],\"CurrentDifficultyIndex\":-7}",
                   "difficulty -7 is not one of the game's", 0},
        BrokenSave{"OneCardOnEasy",
                   "{\"CurrentGameBoard\":[{\"MIndex\":{\"x\":1.0,\"y\":0.0},\"SpriteName\":"
                   "\"apple\"}],\"CurrentDifficultyIndex\":0,\"CurrentStage\":0}",
                   "1 cards, not a whole number of groups of 2", 0},
        BrokenSave{"ThreeCardsOnEasy",
                   "{\"CurrentGameBoard\":[{\"SpriteName\":\"apple\"},{\"SpriteName\":\"apple\"},"
                   "{\"MIndex\":{\"x\":1.0,\"y\":1.0},\"SpriteName\":\"apple\"},{\"Disabled\":"
                   "true}],\"CurrentDifficultyIndex\":0,\"CurrentStage\":0}",
                   "3 cards, not a whole number of groups of 2", 0},
        BrokenSave{"PairsOnAdvance",
                   "{\"CurrentGameBoard\":[{\"SpriteName\":\"apple\"},{\"SpriteName\":\"apple\"},"
                   "{\"SpriteName\":\"moon\"},{\"SpriteName\":\"moon\"},{\"SpriteName\":"
                   "\"apple\"},{\"SpriteName\":\"apple\"}],\"CurrentDifficultyIndex\":2,"
                   "\"CurrentStage\":0}",
                   "6 cards, not a whole number of groups of 4", 2},
        BrokenSave{"TimeNoBoardCouldReach",
                   "{\"CurrentGameBoard\":[{\"SpriteName\":\"star\"},{\"MIndex\":{\"x\":1.0,"
                   "\"y\":0.0},\"SpriteName\":\"star\"}],\"CurrentTime\":2147483520.0,"
                   "\"CurrentDifficultyIndex\":0,\"CurrentStage\":0}",
                   "its board could reach", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// One good place of an Easy stage-0 board (2 x 2), then the record's other fields.
#define ONE_PLACE(index)                        \
    "{\"CurrentGameBoard\":[{\"MIndex\":" index \
    ",\"MTransform\":{\"x\":0.0,\"y\":0.0},"    \
    "\"SpriteName\":\"star\",\"Disabled\":false}],\"CurrentDifficultyIndex\":0,\"CurrentStage\":0"
// Column 1, row 0: inside the 2 x 2 board, for rows whose fault lies in another field. ONE_PLACE
// leaves the record open, so each row adds its field and the closing brace. Its argument must be a
// string literal, as the pieces are joined by the compiler. The single card is itself half a pair,
// so these rows also show that the faulty number is named in the log.
#define GOOD_INDEX "{\"x\":1.0,\"y\":0.0}"

// Numbers no game writes: each makes the record a broken save before anything uses it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ContinuingABrokenSave,
    testing::Values(BrokenSave{"NegativePoints", ONE_PLACE(GOOD_INDEX) ",\"CurrentPoints\":-1}",
                               "points -1", 0},
                    BrokenSave{"NegativeTime", ONE_PLACE(GOOD_INDEX) ",\"CurrentTime\":-0.5}",
                               "is not a countdown", 0},
                    BrokenSave{"TimeBeyondTheClock",
                               ONE_PLACE(GOOD_INDEX) ",\"CurrentTime\":3000000000.0}",
                               "is not a countdown", 0},
                    BrokenSave{"TimeBeyondAFloat", ONE_PLACE(GOOD_INDEX) ",\"CurrentTime\":1e39}",
                               "not a saved game", 0},
                    BrokenSave{"LevelsForGrowAtIntMax",
                               ONE_PLACE(GOOD_INDEX) ",\"CurrentLevelsForGrow\":2147483647}",
                               "rounds since the last growth", 0},
                    BrokenSave{"NegativeLevelsForGrow",
                               ONE_PLACE(GOOD_INDEX) ",\"CurrentLevelsForGrow\":-1}",
                               "rounds since the last growth", 0},
                    BrokenSave{"HugeIndex", ONE_PLACE("{\"x\":1e30,\"y\":0.0}") "}",
                               "outside its 2 x 2 board", 0},
                    BrokenSave{"IndexPastTheLastColumn", ONE_PLACE("{\"x\":2.0,\"y\":0.0}") "}",
                               "outside its 2 x 2 board", 0},
                    BrokenSave{"NegativeRow", ONE_PLACE("{\"x\":0.0,\"y\":-1.0}") "}",
                               "outside its 2 x 2 board", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

#undef ONE_PLACE
#undef GOOD_INDEX

}  // namespace

namespace {

// A picture the game has but this install cannot load: the save is kept and continues, its
// cards drawn with a placeholder, and one line names the file.
struct InstallFault {
    const char* Name;
    bool AllPicturesMissing;  // a wrong assets folder: not even the list of pictures is there
};

class ContinuingWithAnInstallFault : public testing::TestWithParam<InstallFault> {
protected:
    GameWorld game;
};

TEST_P(ContinuingWithAnInstallFault, KeepsTheSaveAndDrawsAPlaceholder) {
    // A game on Easy stage 0 with one match made: the "moon" pair left.
    const std::string saved =
        "{\"CurrentPoints\":12,\"CurrentGameBoard\":["
        "{\"MIndex\":{\"x\":0.0,\"y\":0.0},\"MTransform\":{\"x\":-250.0,\"y\":250.0},"
        "\"SpriteName\":\"moon\",\"Disabled\":false},"
        "{\"MIndex\":{\"x\":1.0,\"y\":1.0},\"MTransform\":{\"x\":250.0,\"y\":-250.0},"
        "\"SpriteName\":\"moon\",\"Disabled\":false}],"
        "\"CurrentTime\":21.5,\"CurrentDifficultyIndex\":0,\"CurrentStage\":0,\"SeenAds\":false,"
        "\"StartedFromEasy\":true,\"CurrentLevelsForGrow\":0}";
    game.World().Prefs().SetString(Scores::SAVE_KEY, saved);
    // Setting a loader hands back the one in use, so this call only fetches it. The next call
    // installs a wrapper that fails for the moon picture, or for all pictures, and passes other
    // paths on.
    auto real = game_services::SetPictureLoader(nullptr);
    const bool allMissing = GetParam().AllPicturesMissing;
    game_services::SetPictureLoader([real, allMissing](const std::string& path) {
        if (allMissing || path == "icons/moon") return std::shared_ptr<engine::Sprite>();
        return real(path);
    });
    // Without the assets folder the controller would have no pictures listed either. Emptying both
    // lists stands for that, and the save must still be recognised as one of the game's own.
    if (allMissing) {
        game.Controller().CardSprites.clear();
        game.Controller().CardPictureNames.clear();
    }
    game.World().Log().Clear();

    GameEvents::ContinueAction();
    // Put back right after the continue and before the first assertion, because a failed ASSERT
    // leaves the test and would otherwise keep the wrapper in place for later tests.
    game_services::SetPictureLoader(real);

    EXPECT_EQ(game.World().Log().Count("cannot be continued"), 0) << game.World().Log().All();
    ASSERT_EQ(game.World().Log().Count("placeholder"), 1) << game.World().Log().All();
    EXPECT_TRUE(game.World().Log().Contains("icons/moon")) << game.World().Log().All();
    // Compared as text: continuing with a placeholder must not rewrite the save, so the right
    // picture can return once it loads again.
    EXPECT_EQ(game.World().Prefs().GetString(Scores::SAVE_KEY), saved);
    EXPECT_EQ(ScoreManager::Instance->Score, 12);
    ASSERT_EQ(game.Cards().size(), 2u);
    for (CardBehavior* card : game.Cards()) {
        ASSERT_NE(card->Picture, nullptr);
        // The sprite keeps the name from the save and only its texture is replaced. Matching goes
        // by the name, so the two cards remain a pair.
        EXPECT_EQ(card->Picture->Name(), "moon");
        EXPECT_EQ(card->Picture->GetTexture()->Name(), "placeholder");
    }
    // The pair still matches by its name: the game plays on to the next board.
    EXPECT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    // Waits for the points of the cleared round to be added to the 12 from the save.
    EXPECT_TRUE(game.StepUntil([&] { return ScoreManager::Instance->Score > 12; }));
}

INSTANTIATE_TEST_SUITE_P(, ContinuingWithAnInstallFault,
                         testing::Values(InstallFault{"DamagedPicture", false},
                                         InstallFault{"WrongAssetsFolder", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// Quitting between the round's last match and the next board keeps the won round.
TEST(ContinuingAClearedBoard, DealsTheNextRoundWithThePointsAndProgressKept) {
    GameWorld game;
    // The only place is disabled and has no picture, so no card is left: the round was won but the
    // next board was not dealt. The growth counter of 1 says that one round of stage 2 was
    // complete before this one.
    game.World().Prefs().SetString(
        Scores::SAVE_KEY,
        "{\"CurrentPoints\":57,\"CurrentGameBoard\":[{\"MIndex\":{\"x\":0.0,\"y\":0.0},"
        "\"MTransform\":{\"x\":0.0,\"y\":0.0},\"SpriteName\":null,\"Disabled\":true}],"
        "\"CurrentTime\":12.5,\"CurrentDifficultyIndex\":0,\"CurrentStage\":2,\"SeenAds\":false,"
        "\"StartedFromEasy\":true,\"CurrentLevelsForGrow\":1}");
    game.World().Log().Clear();
    GameEvents::ContinueAction();
    EXPECT_EQ(game.World().Log().Count("cannot be continued"), 0) << game.World().Log().All();
    EXPECT_EQ(ScoreManager::Instance->Score, 57);
    // The second round of stage 2 was cleared: the board grows to stage 3.
    EXPECT_EQ(game.Controller().CurrentStage(), 3);
    // The counter starts again at 0 with the new stage, so stage 3 gets its own two rounds.
    EXPECT_EQ(game.Controller().LevelsForGrow(), 0);
    EXPECT_EQ(game.Controller().CardsAmount, 10);
    EXPECT_TRUE(game.WaitUntilPlaying());
    // A fresh round starts with a full countdown, not the 12.5 s left when the last one ended.
    EXPECT_NEAR(TimeManager::Instance->TimerDuration(), 30.0f, 0.5f);
}

// Every sound the game's sources were asked to play.
class GameSounds : public testing::Test {
protected:
    // Records one-shot plays only, which keeps the looping music out of the counts. The recorder
    // that was set before is remembered for TearDown.
    void SetUp() override {
        previous = engine::AudioDevice::SetRecorder([this](const engine::AudioPlay& p) {
            if (p.oneShot) plays.push_back(p);
        });
    }
    // The recorder holds a pointer to this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { engine::AudioDevice::SetRecorder(previous); }
    GameWorld game;
    engine::AudioDevice::Recorder previous;
    std::vector<engine::AudioPlay> plays;
};

TEST_F(GameSounds, EachRequestPlaysItsClipOnceOnTheEffectsSource) {
    struct Case {
        SoundType Sound;
        const char* Clip;  // empty: nothing plays
    };
    // The request names do not tell which clip is heard: Wheel plays the match sound and Money the
    // card sound. BackButton has no clip and must stay silent.
    const std::vector<Case> cases = {{SoundType::Button, "button"},
                                     {SoundType::Wheel, "match"},
                                     {SoundType::Money, "card"},
                                     {SoundType::RankUp, "nextlevel"},
                                     {SoundType::BackButton, ""}};
    for (const Case& c : cases) {
        plays.clear();
        UITemplate::SoundManager::Play(c.Sound, 0.25f);
        UITemplate::SoundManager::PlaySoundLooping(c.Sound, 0.25f);  // the loop flag is not used
        if (*c.Clip == 0) {
            EXPECT_TRUE(plays.empty()) << static_cast<int>(c.Sound);
            continue;
        }
        // One play from each of the two calls above, both with the same clip, volume and source.
        ASSERT_EQ(plays.size(), 2u) << c.Clip;
        for (const auto& p : plays) {
            EXPECT_EQ(p.clip, c.Clip);
            EXPECT_FLOAT_EQ(p.volume, 0.25f);
            EXPECT_EQ(p.source, "GameController/Sound");
        }
    }
}

TEST_F(GameSounds, TurningAndMatchingRequestTheirSoundsAlsoWithEffectsOff) {
    // Switches the effects off before the game starts. The requests must still arrive, marked as
    // muted, rather than be skipped.
    SoundSwitches::OnToggleEffects.Raise(false);
    EXPECT_FALSE(UITemplate::GameScores::IsSound());
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    // Two cards turned and one match on Easy: two card sounds, then the match sound at twice their
    // volume.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "card");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.1f);
    EXPECT_EQ(plays[2].clip, "match");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.2f);
    for (const auto& p : plays) EXPECT_TRUE(p.muted) << "requested but not heard";
    // The switch is raised through a static event and read from GameScores, so the test turns it
    // on again and checks that it took.
    SoundSwitches::OnToggleEffects.Raise(true);
    EXPECT_TRUE(UITemplate::GameScores::IsSound());
}

TEST(GameSwitches, TheMusicIsStreamedAndTheEffectsAreDecoded) {
    GameWorld game;
    const auto& music = game.Controller().MusicSource->GetClip();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Name(), "music");
    EXPECT_TRUE(music->Streamed());
    EXPECT_GT(music->Length(), 25);
    EXPECT_EQ(music->Chunk(), nullptr) << "no decoded copy of the whole track";
    // The stream handle can be expected only where an audio device is open. On a machine without
    // one the other checks still hold.
    if (engine::AudioDevice::IsOpen()) {
        EXPECT_NE(music->Music(), nullptr);
    }
    EXPECT_FALSE(game.Controller().CardSound->Streamed());
}

TEST(GameSwitches, TheStoredSwitchesAreAppliedWhenTheControllerIsCreated) {
    testing_support::TempFolder folder;
    testing_support::WorldSetup setup;
    // Both worlds use this folder, so the second finds what the first has saved.
    setup.DataFolder = folder.Path();
    {
        GameWorld first(setup);
        // Only the music is switched off. The effects stay on, which shows that the two switches
        // are stored and applied apart.
        SoundSwitches::OnToggleMusic.Raise(false);
        EXPECT_TRUE(first.Controller().MusicSource->IsMuted());
        EXPECT_FALSE(first.Controller().SoundSource->IsMuted());
        // Written out while the first world still exists; the block then ends it before the second
        // is created.
        first.World().Prefs().Save();
    }
    GameWorld second(setup);
    EXPECT_TRUE(second.Controller().MusicSource->IsMuted());
    EXPECT_FALSE(second.Controller().SoundSource->IsMuted());
    EXPECT_FALSE(UITemplate::GameScores::IsMusic());
}

}  // namespace

namespace {

TEST(ContinuingASave, AGameBegunOnEasyAndSavedOnNormalContinuesAsNormal) {
    GameWorld game;
    // Normal stage 0 (3 x 2) with one group of three left and the other three places empty.
    std::string board = "[";
    // Null marks an empty place. Three equal pictures are one full group on Normal.
    const char* pictures[] = {"moon", "moon", "moon", nullptr, nullptr, nullptr};
    // The distance between the centres of neighbouring cards: the side for three columns plus the
    // spacing of 10.
    const float pitch = BoardDeal::CardSide(game.Scene().Board->GetRect().width, 10, 3) + 10;
    for (int i = 0; i < 6; ++i) {
        // Places are listed column by column: i = 0 and 1 fill column 0, i = 2 is column 1, row 0.
        // The three moons are thus at (0, 0), (0, 1) and (1, 0).
        const int c = i / 2, r = i % 2;
        const engine::Vector2 at = BoardDeal::PlacePosition(c, r, 3, 2, pitch);
        board += std::string(i ? "," : "") + "{\"MIndex\":{\"x\":" + std::to_string(c) +
                 ".0,\"y\":" + std::to_string(r) + ".0},\"MTransform\":{\"x\":" + JsonFloat(at.x) +
                 ",\"y\":" + JsonFloat(at.y) + "},\"SpriteName\":" +
                 (pictures[i] ? "\"" + std::string(pictures[i]) + "\"" : std::string("null")) +
                 ",\"Disabled\":" + (pictures[i] ? "false" : "true") + "}";
    }
    board += "]";
    // The difficulty index is 1 though the game was started from Easy. The growth counter of 1
    // makes this the second round of stage 0.
    game.World().Prefs().SetString(
        Scores::SAVE_KEY,
        "{\"CurrentPoints\":41,\"CurrentGameBoard\":" + board +
            ",\"CurrentTime\":12.5,\"CurrentDifficultyIndex\":1,\"CurrentStage\":0,"
            "\"SeenAds\":false,\"StartedFromEasy\":true,"
            "\"CurrentLevelsForGrow\":1}");
    GameEvents::ContinueAction();
    EXPECT_EQ(game.Controller().CurrentDifficulty(), 1);
    EXPECT_TRUE(game.Controller().StartedFromEasy());
    // The package list's Normal, never a difficulty the list does not offer.
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyName, "Normal");
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.MainColor,
              game.Scene().Presets->Difficulties[1].MainColor);
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyType, DifficultyType::Medium);
    // Counts the cards left to match, not the six places of the layout.
    EXPECT_EQ(game.Controller().CardsAmount, 3);
    EXPECT_EQ(ScoreManager::Instance->Score, 41);
    // A board with cards left keeps its saved time, unlike a cleared one, which gets a full
    // countdown.
    EXPECT_FLOAT_EQ(TimeManager::Instance->TimerDuration(), 12.5f);
    ASSERT_EQ(game.AllCards().size(), 6u);
    for (CardBehavior* c : game.AllCards()) {
        if (c->MyMatrixBoardPlace->Disabled) {
            EXPECT_EQ(c->MyCardImage->GetColor(), c->GrayColor) << "greyed at once";
        }
    }
    // Inside the reveal, while the cards are open. A disabled place must not take part in it.
    game.StepSeconds(0.8);
    for (CardBehavior* c : game.AllCards())
        EXPECT_EQ(c->IsFaceUp(), !c->MyMatrixBoardPlace->Disabled) << "empty places stay hidden";
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();  // three equal cards clear the board
    game.StepSeconds(1.2);
    EXPECT_EQ(game.Controller().CurrentStage(), 1) << "the second round of stage 0 grows the board";
    EXPECT_EQ(game.Controller().CardLayout, engine::Vector2(3, 3));
}

TEST(Presets, AHardOrExpertPresetPlaysAsEasy) {
    for (DifficultyType type : {DifficultyType::Hard, DifficultyType::Expert}) {
        GameWorld game;
        // Sets the type directly on the current difficulty, then restarts so that the controller
        // deals a game from it.
        Scores::Instance().CurrentDifficulty.DifficultyType = type;
        GameEvents::RestartAction();
        EXPECT_EQ(game.Controller().CurrentDifficulty(), 0);
        EXPECT_EQ(game.Controller().CardsAmount, 4);
        EXPECT_TRUE(game.Controller().StartedFromEasy());
    }
}

}  // namespace

namespace {

// The round's points: the seconds left, rounded to the nearest whole number (halves to even),
// times the difficulty's multiplier.
TEST(RoundPoints, AreTheSecondsLeftRoundedHalfToEvenTimesTheMultiplier) {
    struct Case {
        DifficultyType Type;
        float Left;
        int Points;
    };
    // The two halves show the rounding: 2.5 goes down to 2 and 3.5 up to 4, each to the even
    // neighbour. Rounding comes before multiplying: 10.5 becomes 10 and then 20 on Medium, where
    // the other order would give 21.
    const std::vector<Case> cases = {{DifficultyType::Easy, 27.6f, 28},
                                     {DifficultyType::Easy, 2.5f, 2},
                                     {DifficultyType::Easy, 3.5f, 4},
                                     {DifficultyType::Medium, 10.5f, 20},
                                     {DifficultyType::Advance, 0.4f, 0}};
    for (const Case& c : cases) {
        GameWorld game;
        game.ChooseDifficulty(c.Type);
        ASSERT_TRUE(game.WaitUntilPlaying());
        // No frame is stepped between loading the time and ending the round, so the countdown
        // cannot change the value. Calling Success directly also keeps the bonus of a match out of
        // it.
        TimeManager::Instance->LoadTimer(c.Left);
        game.Controller().Success();
        EXPECT_EQ(ScoreManager::Instance->Score, c.Points) << c.Left;
    }
}

}  // namespace
