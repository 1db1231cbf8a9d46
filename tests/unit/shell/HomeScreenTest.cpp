/*
 * Builds the game's scene and checks the home panel over time: the ghost's intro, the tap counter
 * that replays it, and the start buttons that appear at its end. The scene tests make their own
 * GameWorld, advance it by frames or seconds, and then read animator states, colours and the game
 * state. Where a saved game is needed, two worlds share one temporary folder, and the first is
 * destroyed before the second is built. The scale table needs no world, because it calls a static
 * function with plain numbers.
 */
#include <gtest/gtest.h>

#include "app/theme/GameTheme.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/Scores.h"
#include "shell/GameManager.h"
#include "shell/GhostAnimatorController.h"
#include "shell/HomeUiManager.h"
#include "shell/StartButtonsController.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

using testing_support::GameWorld;

namespace {

// UiDriver takes paths that begin at the canvas, while Find below starts under the root, so its
// paths leave "Canvas/" out.
constexpr const char* TAP_AREA = "Canvas/Panels/Home/TapArea";

// The path must name an existing object, since the lookup's result is used at once. An inactive
// object is found too: the Continue button is fetched this way while it is switched off.
engine::GameObject* Find(GameWorld& game, const char* path) {
    return game.Scene().Root->GetTransform()->Find(path)->GetGameObject();
}

// Plays one match of an Easy game, which saves it.
void LeaveASavedGame(GameWorld& game) {
    game.ChooseDifficulty(DifficultyType::Easy);
    // An ASSERT leaves this helper alone, not the test that called it. The check comes before the
    // match because cards can be played only once the game is running.
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.PlayMatch();
    game.StepSeconds(0.5);
    ASSERT_TRUE(Scores::HasSave());
}

engine::Animator* HomeAnimator(GameWorld& game) {
    return game.Scene().HomePanel->GetComponent<engine::Animator>();
}

TEST(HomeScreen, TheIntroFliesTheGhostToItsPlaceAndPopsTheButtonsInAfterwards) {
    GameWorld game;
    HomeUiManager& home = *game.Scene().Home;
    auto* ghost = Find(game, "Panels/Home/Ghost")->GetComponent<engine::Animation>();
    // 0.2 s is well inside the intro. The later step of 2.2 s brings the total to 2.4 s, by which
    // time the intro must be over and the button shown.
    game.StepSeconds(0.2);
    EXPECT_TRUE(home.Blocked()) << "taps do not count while the intro runs";
    EXPECT_EQ(ghost->GetClipCount(), 3) << "the flight was built at run time";
    EXPECT_TRUE(ghost->IsPlaying("scaledGhost"));
    // The start buttons were hidden for the intro and come back one after another at its end.
    auto* newGame = Find(game, "Panels/Home/StartButtons/NewGame");
    EXPECT_EQ(newGame->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name,
              "Hide");
    game.StepSeconds(2.2);
    EXPECT_FALSE(home.Blocked());
    EXPECT_EQ(newGame->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name,
              "Show");
    // The ghost must end exactly in its place, so position and scale are compared with small
    // tolerances once the flight is done.
    auto* rect = static_cast<engine::RectTransform*>(ghost->GetTransform());
    EXPECT_NEAR(rect->AnchoredPosition().x, -15, 0.01);
    EXPECT_NEAR(rect->AnchoredPosition().y, 100, 0.01);
    EXPECT_NEAR(rect->LocalScale().x, 1, 0.001);
}

TEST(HomeScreen, TheFifthCountedTapReplaysTheIntroAndTapsDuringItAreNotCounted) {
    GameWorld game;
    HomeUiManager& home = *game.Scene().Home;
    // Three frames start the intro. The six taps below take two frames apiece, so the last check
    // comes after 15 frames, still inside the intro. Six is more than the five that would replay
    // it, so a counter that ignored the block would show.
    game.Step(3);
    for (int i = 0; i < 6; ++i) {
        // Click returns true although the tap is not counted: it reports that the pointer reached
        // the area, and the home screen decides what the tap is worth.
        ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(), TAP_AREA));
        game.Step(2);
    }
    EXPECT_EQ(home.Clicks(), 0) << "blocked during the intro";
    game.StepSeconds(2.5);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(), TAP_AREA));
        game.Step(2);
    }
    EXPECT_EQ(home.Clicks(), 4);
    // Four taps leave the counter at 4; the fifth sets it back to 0 and starts the intro again.
    ASSERT_TRUE(engine::UiDriver::Click(game.World().GetScene(), TAP_AREA));
    game.Step(2);
    EXPECT_EQ(home.Clicks(), 0);
    EXPECT_EQ(HomeAnimator(game)->GetCurrentAnimatorStateInfo(0).name, "FirstShow");
    game.StepSeconds(2.5);
    // The tap handler is called directly here. The 2.5 s before it let the replayed intro finish,
    // as a tap during the intro would leave the count at 0.
    home.PlayAnimationAgain();
    EXPECT_EQ(home.Clicks(), 1) << "the sixth tap starts a new count";
}

// Both buttons (a saved game shows Continue too) stay hidden from the intro's start until it
// shows them, and then each pops in once.
TEST(HomeScreen, TheStartButtonsStayHiddenUntilTheIntroShowsThem) {
    // Declared outside the inner block, the folder outlives both worlds, so the save written by
    // the first is there for the second to read.
    testing_support::TempFolder folder;
    {
        GameWorld first(testing_support::WorldSetup{.DataFolder = folder.Path()});
        LeaveASavedGame(first);
    }
    GameWorld game(testing_support::WorldSetup{.DataFolder = folder.Path()});
    engine::Animator* buttons[] = {
        Find(game, "Panels/Home/StartButtons/Continue")->GetComponent<engine::Animator>(),
        Find(game, "Panels/Home/StartButtons/NewGame")->GetComponent<engine::Animator>()};
    const auto state = [](engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; };
    game.StepSeconds(0.05);
    int shows[2] = {0, 0};
    // A show is counted when the state turns into "Show" from something else. Samples of Hide,
    // Show, Show count one; Show, Hide, Show after a Hide would count two and fail.
    std::string last[2] = {state(buttons[0]), state(buttons[1])};
    // The world has already run 0.05 s, so t is the world's time at the sample. Up to 1.85 s
    // neither button may be in "Show"; the rest of the loop leaves room for both to appear.
    for (double t = 0.05; t < 2.6; t += 0.05) {
        for (int b = 0; b < 2; ++b) {
            const std::string now = state(buttons[b]);
            if (now == "Show" && last[b] != "Show") ++shows[b];
            if (t < 1.85) {
                EXPECT_NE(now, "Show") << "button " << b << " at " << t << " s";
            }
            last[b] = now;
        }
        game.StepSeconds(0.05);
    }
    EXPECT_EQ(shows[0], 1);
    EXPECT_EQ(shows[1], 1);
    EXPECT_EQ(state(buttons[0]), "Show");
    EXPECT_EQ(state(buttons[1]), "Show");
}

TEST(HomeScreen, ContinueIsOfferedOnlyWithASavedGameAndIsThenTheGreenChoiceOverASecondaryNewGame) {
    testing_support::TempFolder folder;
    {
        GameWorld first(testing_support::WorldSetup{.DataFolder = folder.Path()});
        auto* continueButton = Find(first, "Panels/Home/StartButtons/Continue");
        auto* newGame = Find(first, "Panels/Home/StartButtons/NewGame");
        // Checked before the match is played: with nothing saved, New Game is the main choice and
        // carries the primary colour.
        EXPECT_FALSE(continueButton->ActiveSelf());
        EXPECT_EQ(newGame->GetComponent<engine::Image>()->GetColor(), app::theme::PrimaryButton());
        LeaveASavedGame(first);
    }
    GameWorld second(testing_support::WorldSetup{.DataFolder = folder.Path()});
    auto* continueButton = Find(second, "Panels/Home/StartButtons/Continue");
    auto* newGame = Find(second, "Panels/Home/StartButtons/NewGame");
    EXPECT_TRUE(continueButton->ActiveSelf());
    EXPECT_EQ(continueButton->GetComponent<engine::Image>()->GetColor(),
              app::theme::PrimaryButton());
    // New Game stays a live choice in the secondary look, its caption readable on its face.
    const engine::Color face = newGame->GetComponent<engine::Image>()->GetColor();
    EXPECT_EQ(face, app::theme::SecondaryButton());
    const auto* caption = newGame->GetComponentInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(app::theme::ContrastRatio(caption->GetColor(), face), 4.5f);
    // The intro must be over before the click, because the start buttons stay hidden until its
    // end.
    second.StepSeconds(2.5);
    ASSERT_TRUE(engine::UiDriver::Click(second.World().GetScene(),
                                        "Canvas/Panels/Home/StartButtons/Continue"));
    second.Step(2);
    EXPECT_EQ(GameManager::GetGameState(), GameState::GamePlay);
    // Two cards remain after one pair was cleared, so the board was restored and not dealt anew.
    EXPECT_EQ(second.Cards().size(), 2u) << "the saved board without its cleared pair";
}

// One row of the table. Name becomes the suffix of the test's name, so it must be unique and hold
// no spaces or punctuation.
struct ScaleCase {
    const char* Name;
    engine::Vector2 Screen;
    float CanvasScale;
    float Expected;
};

class GhostStartScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GhostStartScale, FollowsTheScreensShapeAgainstTheReference) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(GhostAnimatorController::StartScale(c.Screen, {1080, 1920}, c.CanvasScale),
                c.Expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, GhostStartScale,
                         ::testing::Values(ScaleCase{"ReferenceAspect", {540, 960}, 1, 2},
                                           ScaleCase{
                                               "ReferenceAspectScaled", {1080, 1920}, 0.5f, 1},
                                           ScaleCase{"TwiceAsTall", {540, 1920}, 1, 1},
                                           ScaleCase{"Landscape", {960, 540}, 1, 0.6328125f}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// The match mode is read before the test steps the world and again 0.2 s into the intro. The two
// must agree, or the rest of the interface would be laid out by another rule from then on.
TEST(HomeScreen, MeasuringTheCanvasForTheIntroLeavesItsScaleAsItWas) {
    GameWorld game;
    auto* scaler = game.Scene().Root->GetComponent<engine::CanvasScaler>();
    const auto mode = scaler->GetScreenMatchMode();
    game.StepSeconds(0.2);
    EXPECT_EQ(scaler->GetScreenMatchMode(), mode);
    EXPECT_GT(GhostAnimatorController::CanvasScale, 0);
}

}  // namespace
