// A screen where nothing moves is not drawn again: the panels' animators and the HUD leave it
// alone once their animations have run, and the countdown redraws it once a second.
#include <gtest/gtest.h>

#include "engine/render/SoftwareTarget.h"
#include "gameplay/DifficultyType.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

int DrawsOver(GameWorld& game, engine::SoftwareTarget& target, int frames) {
    int draws = 0;
    for (int i = 0; i < frames; ++i) {
        game.Step();
        if (target.DrawIfChanged(game.World().GetScene())) ++draws;
    }
    return draws;
}

TEST(QuietScreens, TheHomeScreenIsNotRedrawnOnceItsIntroHasRun) {
    GameWorld game;
    engine::SoftwareTarget target;
    game.StepSeconds(3);
    target.DrawNow(game.World().GetScene());
    EXPECT_EQ(DrawsOver(game, target, 120), 0);
}

TEST(QuietScreens, DuringPlayOnlyTheCountdownRedrawsTheScreenOnceASecond) {
    GameWorld game;
    engine::SoftwareTarget target;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.StepSeconds(1);
    target.DrawNow(game.World().GetScene());
    EXPECT_LE(DrawsOver(game, target, 180), 3);
}

}  // namespace
