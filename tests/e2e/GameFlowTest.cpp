// Whole games on the headless back end, played through the game events and pointer clicks on
// the cards, as a player plays them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "screens/EndGameManager.h"
#include "services/AdManager.h"
#include "shell/EventsManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

using testing_support::GameWorld;

namespace {

// Plays rounds of the game in simulated time and checks what the player would find: cards, clock,
// score, save and screen state. A test builds a GameWorld, picks a difficulty or continues a save,
// waits until the board has been shown and hidden again, then turns matching cards. Game events
// and button handlers are called directly, while time moves on through the stepping helpers, so a
// check placed right after a call sees its immediate effect. The short helpers read the game's
// shared instances and need a living GameWorld.
GameController& Controller() { return *GameController::Instance; }
float TimeLeft() { return TimeManager::Instance->TimerDuration(); }
int Points() { return ScoreManager::Instance->Score; }
// Builds a text key such as "1,0" from the place's column and row, so that boards of two separate
// worlds can be compared by value.
std::string Key(const BoardPlaceRef& p) {
    return std::to_string(int(p->MIndex.x)) + "," + std::to_string(int(p->MIndex.y));
}

TEST(GameFlow, AFullRoundIsDealtRevealedPlayedClearedAndFollowedByTheNextBoard) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    ASSERT_EQ(game.Cards().size(), 4u);

    // Half a second after the deal every card shows its face, for two seconds.
    game.StepSeconds(0.5 + 0.3);
    for (CardBehavior* c : game.Cards()) EXPECT_TRUE(c->IsFaceUp());
    EXPECT_FALSE(Controller().GameStarted());
    // The countdown starts 2.5 s after the deal, as the cards turn back.
    ASSERT_TRUE(game.StepUntil([] { return Controller().GameStarted(); }, 3));
    EXPECT_NEAR(TimeLeft(), 30, 0.02);
    // GameStarted becomes true while the cards are still turning, so the face-down check has to
    // wait for the turn to finish.
    ASSERT_TRUE(game.WaitUntilPlaying());
    for (CardBehavior* c : game.Cards()) EXPECT_FALSE(c->IsFaceUp());

    game.PlayMatch();
    game.StepSeconds(0.2);
    EXPECT_TRUE(Scores::HasSave()) << "saved after a cleared card";
    // Four cards in pairs make two matches, so this one clears the board and stops play without a
    // further frame.
    game.PlayMatch();
    EXPECT_FALSE(Controller().GameStarted());
    EXPECT_GT(Points(), 0);
    // The clock has stopped, so both sides can be compared: 27.4 s left must give 27 points. In
    // the default rounding mode nearbyint takes a half to the even number, 26.5 to 26.
    EXPECT_EQ(Points(), static_cast<int>(std::nearbyint(TimeLeft())));

    // One second later the next board: the same stage once more, then it grows.
    game.StepSeconds(1.1);
    EXPECT_EQ(game.Cards().size(), 4u);
    // The new board was dealt about 0.1 s ago and its countdown has not begun, hence a tighter
    // tolerance than at the start of play.
    EXPECT_NEAR(TimeLeft(), 30, 1e-4);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();
    game.StepSeconds(1.1);
    // The second cleared board of the stage makes the layout grow from 4 cards to 3 x 2 = 6.
    EXPECT_EQ(Controller().CardLayout, engine::Vector2(3, 2));
    EXPECT_EQ(game.Cards().size(), 6u);
    ASSERT_TRUE(game.WaitUntilPlaying());
    EXPECT_EQ(Controller().CurrentStage(), 1);
}

TEST(GameFlow, WhenTimeRunsOutTheGameEndsAndTheResultIsShown) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    const int points = Points();
    // No more cards are pressed, so the clock alone can end the round. The limit is in game
    // seconds and is twice the 30 s a board starts with.
    ASSERT_TRUE(game.StepUntil([] { return !Controller().GameStarted(); }, 60));
    // An exact comparison: the last frame must not leave the clock slightly below zero.
    EXPECT_EQ(TimeLeft(), 0);
    EXPECT_FALSE(Scores::HasSave());
    ASSERT_TRUE(
        game.StepUntil([] { return GameManager::GetGameState() == GameState::EndGame; }, 2));
    // The result is presented once the end panel has replaced the game panel.
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene().EndGame->Presentations > 0; }, 1));
    // AllCards counts empty places too, so the whole board must be gone, not just its playable
    // cards.
    EXPECT_TRUE(game.AllCards().empty());
    EXPECT_EQ(game.Scene().EndGame->Presentations, 1);
    EXPECT_EQ(game.Scene().EndGame->LastScore, points);

    // Restart from the end screen: a new game of the difficulty chosen last.
    GameEvents::RestartAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(game.Cards().size(), 4u);
    EXPECT_TRUE(game.WaitUntilPlaying());
}

TEST(GameFlow, PauseStopsTheClockAndContinueShowsTheBoardBeforePlayGoesOn) {
    GameWorld game;
    auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<EventsManager>();
    game.ChooseDifficulty(DifficultyType::Medium);
    ASSERT_TRUE(game.WaitUntilPlaying());
    buttons->HandlePause();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Pause);
    const float left = TimeLeft();
    game.StepSeconds(10);
    // Compared exactly, since not even one frame of the ten seconds may be taken off the clock.
    EXPECT_EQ(TimeLeft(), left);
    // The pause panel replaces the board: nothing of it can be pressed or studied.
    EXPECT_FALSE(game.Scene().Board->GetGameObject()->ActiveInHierarchy());

    buttons->HandleContinue();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    // Continuing repeats the look at the board with the timing of a new deal: 0.5 s of delay, then
    // 0.3 s for the turn. The clock must still hold its paused value at this point.
    game.StepSeconds(0.5 + 0.3);
    for (CardBehavior* c : game.Cards()) EXPECT_TRUE(c->IsFaceUp());
    EXPECT_EQ(TimeLeft(), left);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    EXPECT_EQ(game.Cards().size(), 3u);
}

TEST(GameFlow, SkipWithoutAnAdShowsTheBoardAtOnceAndMarksTheGameAssisted) {
    GameWorld game;
    game.World().Device().SetInternetReachability(engine::NetworkReachability::NotReachable);
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    const float left = TimeLeft();
    // The event takes effect within the call: play stops and the assisted mark is set before any
    // frame runs.
    GameEvents::SkipAction();
    EXPECT_FALSE(Controller().GameStarted());
    EXPECT_TRUE(Controller().SeenAds());
    game.StepSeconds(0.8);
    for (CardBehavior* c : game.Cards()) EXPECT_TRUE(c->IsFaceUp());
    ASSERT_TRUE(game.StepUntil([] { return Controller().GameStarted(); }, 3));
    EXPECT_NEAR(TimeLeft(), left, 0.02) << "the clock stood still during the look";
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    // The mark must also reach the save, which is written after a cleared card, hence a match and
    // a short wait before the check.
    game.StepSeconds(0.5);
    EXPECT_TRUE(Scores::SavedGame.SeenAds);
}

TEST(GameFlow, SkipWithAVideoWaitsForItsEndThenShowsTheBoard) {
    GameWorld game;
    game.World().Device().SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalArea);
    auto* video = game.World().Ads().Rewarded();
    ASSERT_NE(video, nullptr) << "the ads service loads a video at start-up";
    // The fake SDK answers a load when told to; until then IsLoaded stays false.
    video->CompleteLoad();
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    const float left = TimeLeft();

    GameEvents::SkipAction();
    EXPECT_EQ(video->ShowCalls, 1);
    EXPECT_FALSE(Controller().GameStarted());
    EXPECT_FALSE(Controller().SeenAds()) << "not before the video has ended";
    // Five seconds outlast the 2.5 s of a normal look, so a look begun too early would show up as
    // a moved clock.
    game.StepSeconds(5);  // the player watches
    EXPECT_EQ(TimeLeft(), left);
    for (CardBehavior* c : game.Cards()) EXPECT_FALSE(c->IsFaceUp());

    // Watched to the end: the service reports the reward, then the close (twice in all).
    video->WatchToEnd();
    EXPECT_TRUE(Controller().SeenAds());
    EXPECT_EQ(game.World().Ads().Rewardeds.size(), 2u) << "a new video loads after the close";
    game.StepSeconds(0.8);
    for (CardBehavior* c : game.Cards()) EXPECT_TRUE(c->IsFaceUp());
    ASSERT_TRUE(game.StepUntil([] { return Controller().GameStarted(); }, 3));
    EXPECT_NEAR(TimeLeft(), left, 0.02);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.ClearBoard();
    EXPECT_FALSE(Controller().GameStarted()) << "the board was played to its end";
    EXPECT_GT(Points(), 0);
}

TEST(GameFlow, SkipOfflineGrantsTheLookWithoutTheVideo) {
    GameWorld game;
    auto* video = game.World().Ads().Rewarded();
    ASSERT_NE(video, nullptr);
    video->CompleteLoad();
    // The connection goes after the video has loaded, so a ready video is at hand and the missing
    // network is what keeps it from being shown.
    game.World().Device().SetInternetReachability(engine::NetworkReachability::NotReachable);
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    GameEvents::SkipAction();
    EXPECT_EQ(video->ShowCalls, 0);
    EXPECT_TRUE(Controller().SeenAds());
    EXPECT_TRUE(game.WaitUntilPlaying());
}

TEST(GameFlow, AGameBegunOnEasyIsCarriedThroughNormalAndAdvanceToTheWin) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    std::vector<int> boardsPerDifficulty(3, 0);
    int saves = 0;
    std::string lastSave;
    // Waits for the next board to start or for the game to have no board left; HaveBoard then
    // tells the two apart. A wait that runs out after 10 s also leaves the loop, and the counts
    // below then show how far the game came.
    while (game.StepUntil([] { return Controller().GameStarted() || !Controller().HaveBoard(); },
                          10) &&
           Controller().HaveBoard()) {
        ++boardsPerDifficulty[static_cast<size_t>(Controller().CurrentDifficulty())];
        while (Controller().GameStarted()) {
            game.PlayMatch();
            const std::string stored = game.World().Prefs().GetString(Scores::SAVE_KEY, "");
            // Counts changes of the stored text, at most one for a match: the sequence empty, A,
            // A, B adds two. An empty store is not counted but is remembered as the last state.
            if (!stored.empty() && stored != lastSave) ++saves;
            lastSave = stored;
        }
        // Stops a game that would not end; the expected total is 16 + 22 + 22 = 60 boards.
        ASSERT_LT(boardsPerDifficulty[0] + boardsPerDifficulty[1] + boardsPerDifficulty[2], 100);
    }
    EXPECT_EQ(boardsPerDifficulty, (std::vector<int>{16, 22, 22}));
    EXPECT_TRUE(Controller().Win());
    EXPECT_TRUE(GameController::CompletedEasy());
    EXPECT_TRUE(GameController::CompletedNormal());
    EXPECT_TRUE(GameController::CompletedAdvance());
    EXPECT_GT(saves, 60) << "saved as the cards were cleared";
    EXPECT_FALSE(Scores::HasSave());
    ASSERT_TRUE(
        game.StepUntil([] { return GameManager::GetGameState() == GameState::EndGame; }, 2));
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene().EndGame->Presentations > 0; }, 1));
    EXPECT_EQ(game.Scene().EndGame->LastScore, Points());
    EXPECT_TRUE(Scores::SavedGame.StartedFromEasy);
}

TEST(GameFlow, AGameContinuesAfterTheAppWasClosed) {
    testing_support::TempFolder folder;
    testing_support::WorldSetup setup;
    // Both worlds use this folder, which is how the second finds the first one's save. It is
    // declared before them and therefore outlives them.
    setup.DataFolder = folder.Path();

    std::map<std::string, std::string> board;  // place -> picture, as saved
    int points = 0;
    float time = 0;
    {
        GameWorld game(setup);
        game.ChooseDifficulty(DifficultyType::Easy);
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.ClearBoard();  // round 1 of stage 0
        game.StepSeconds(1.1);
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.PlayMatch();
        game.StepSeconds(0.5);  // the save after the cleared card has been written
        ASSERT_TRUE(Scores::HasSave());
        points = Points();
        // Copied as text, so the comparison does not depend on objects of the first world, which
        // is destroyed at the end of this block.
        for (const BoardPlaceRef& p : Controller().GameMatrix())
            board[Key(p)] = p->SpriteName.value_or("-");
        EXPECT_EQ(Controller().LevelsForGrow(), 1);
        // Going to the background stores the game as it stands, its countdown included.
        game.World().GetEngine().SetBackground(true);
        // The save made after the match is older than the clock by now, so equality shows that
        // going to the background stored the time again.
        time = Scores::SavedGame.CurrentTime;
        EXPECT_FLOAT_EQ(time, TimeLeft());
    }

    GameWorld game(setup);  // a new start of the app on the same device
    ASSERT_TRUE(Scores::HasSave());
    GameEvents::ContinueAction();
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    EXPECT_EQ(Points(), points);
    EXPECT_FLOAT_EQ(TimeLeft(), time);
    EXPECT_EQ(Controller().CurrentStage(), 0);
    // One board of stage 0 is already cleared. This count has to survive the restart for the next
    // clear to lead to stage 1.
    EXPECT_EQ(Controller().LevelsForGrow(), 1);
    // The difficulty as the package list offers it, never a "Default" the player never chose.
    EXPECT_EQ(Scores::Instance().CurrentDifficulty.DifficultyName, "Easy");
    std::map<std::string, std::string> restored;
    for (CardBehavior* c : game.Cards()) {
        const BoardPlaceRef& p = c->MyMatrixBoardPlace;
        restored[Key(p)] = p->SpriteName.value_or("-");
        EXPECT_EQ(c->GetTransform()->LocalPosition().xy(), p->MTransform);
    }
    // One map comes from the controller's matrix before the close, the other from the playable
    // cards after it, so equality means the same pictures on the same places and no extra card.
    EXPECT_EQ(restored, board);
    EXPECT_EQ(game.Cards().size(), 2u);

    ASSERT_TRUE(game.WaitUntilPlaying());
    // Two of the four cards are left, so a single match finishes the board.
    game.ClearBoard();
    game.StepSeconds(1.1);
    EXPECT_EQ(Controller().CurrentStage(), 1) << "the board grows as it would have";
    EXPECT_EQ(game.Cards().size(), 6u);
}

}  // namespace
