// The game screen's glyphs can be rendered while the home screen shows: its first frames then
// render none of their own.
#include <gtest/gtest.h>

#include "app/scene/GameScene.h"
#include "engine/core/FrameActivity.h"
#include "engine/render/SoftwareTarget.h"
#include "gameplay/DifficultyType.h"
#include "screens/UiPelquin.h"
#include "tests/support/GameWorld.h"

namespace {

TEST(GameScreenGlyphs, AreRenderedAheadSoTheGameScreensFirstFramesRenderNone) {
    testing_support::GameWorld game;
    engine::SoftwareTarget target;
    game.StepSeconds(3);
    target.DrawNow(game.World().GetScene());
    engine::FrameActivity::Take();
    app::PrepareGameScreenGlyphs(game.Scene());
    EXPECT_GT(engine::FrameActivity::Take().GlyphsRendered, 0u);
    // Asked again, every glyph is there already.
    app::PrepareGameScreenGlyphs(game.Scene());
    EXPECT_EQ(engine::FrameActivity::Take().GlyphsRendered, 0u);

    game.ChooseDifficulty(DifficultyType::Easy);
    uint32_t rendered = 0;
    for (int frame = 0; frame < 90; ++frame) {
        game.Step();
        target.DrawIfChanged(game.World().GetScene());
        rendered += engine::FrameActivity::Take().GlyphsRendered;
    }
    ASSERT_TRUE(game.Scene().GamePanel->ActiveInHierarchy());
    EXPECT_EQ(rendered, 0u);
    // Every digit of the countdown is there: the seconds running down render none.
    for (const char* seconds : {"98", "76", "54", "32", "10"}) {
        game.Scene().Hud->TimerText->SetText(seconds);
        target.DrawIfChanged(game.World().GetScene());
        EXPECT_EQ(engine::FrameActivity::Take().GlyphsRendered, 0u) << seconds;
    }
}

}  // namespace
