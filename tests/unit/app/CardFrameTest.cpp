/*
 * Deals a real game up to a board with one empty place, turns one card, renders the scene into a
 * software target and reads the pixels back. LookAt scans a row of pixels across the top border of
 * a card, and the test compares an empty place, a face-up card and a face-down card by what it
 * found. All three looks read the same rendering, and the game is not stepped after it, so the
 * card rectangles still match the pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/scene/CardFrame.h"
#include "app/theme/GameTheme.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Image.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Gives null when the card's image is not a CardFrame, which the test asserts against before it
// reads any frame.
app::CardFrame* FrameOf(CardBehavior* card) {
    return dynamic_cast<app::CardFrame*>(card->MyCardImage.Get());
}

// Sums the differences of the three channels and ignores alpha. Channels each off by 0.01 add up
// to 0.03 and pass; one channel off by 0.1 fails.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.06f;
}

// What a card looks like on screen: the runs of drawn pixels along its top edge, half a line
// width in from it (the sky at the left of the screen on that row tells drawn from not), the
// first run's colour, and whether its centre shows the sky.
struct EdgeLook {
    int Runs = 0;
    engine::Color Edge;
    engine::Color Sky;
    bool HollowCentre = false;
};

EdgeLook LookAt(const engine::SoftwareTarget& target, CardBehavior* card) {
    const auto* rect = dynamic_cast<engine::RectTransform*>(card->GetTransform());
    const engine::Rect r = rect->WorldRect();
    const int h = engine::Screen::Height();
    const app::CardFrame* frame = FrameOf(card);
    const float line = frame->LineWidth * std::min(r.width, r.height);
    const int y = h - static_cast<int>(std::lround(r.yMax() - line / 2));
    const float corner = frame->CornerRadius * std::min(r.width, r.height);
    EdgeLook look;
    const int middle = h - static_cast<int>(r.center().y);
    look.HollowCentre =
        Near(target.PixelAt(static_cast<int>(r.center().x), middle), target.PixelAt(2, middle));
    look.Sky = target.PixelAt(2, y);
    bool inRun = false;
    // The rounded corners are left out at both ends: there the border curves away from this row,
    // and the sky showing would break up the run.
    for (int x = static_cast<int>(r.xMin() + corner); x < static_cast<int>(r.xMax() - corner);
         ++x) {
        const engine::Color c = target.PixelAt(x, y);
        const bool drawn = !Near(c, look.Sky);
        // Only a step from sky to drawn counts, so sky, drawn, drawn, sky, drawn gives two runs.
        if (drawn && !inRun) {
            ++look.Runs;
            look.Edge = c;
        }
        inRun = drawn;
    }
    return look;
}

TEST(CardFrame, OnlyAnEmptyPlaceIsDrawnAsADashedOutline) {
    GameWorld game;
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
    game.Controller().NeedLevelsForGrow = 0;
    for (int board = 0; board < 2; ++board) {  // to Easy stage 2: 3 x 3 with 8 cards
        game.ClearBoard();
        ASSERT_TRUE(game.WaitUntilPlaying());
    }
    // Nine places for eight cards leave one disabled, so the loop finds a card of both kinds.
    CardBehavior* empty = nullptr;
    CardBehavior* played = nullptr;
    for (CardBehavior* c : game.AllCards()) {
        app::CardFrame* frame = FrameOf(c);
        ASSERT_NE(frame, nullptr) << c->GetGameObject()->GetPath();
        EXPECT_EQ(frame->ShowsOutline(), c->MyMatrixBoardPlace->Disabled)
            << c->GetGameObject()->GetPath();
        (c->MyMatrixBoardPlace->Disabled ? empty : played) = c;
    }
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(played, nullptr);
    // One card alone completes no pair, so it is still face up when the scene is drawn.
    game.Click(played);
    ASSERT_TRUE(game.WaitUntilCardsReady());
    ASSERT_TRUE(played->IsFaceUp());
    EXPECT_FALSE(FrameOf(played)->ShowsOutline()) << "a face-up card keeps its frame";

    engine::SoftwareTarget target;
    ASSERT_TRUE(target.IsValid());
    target.DrawNow(game.World().GetScene());

    const EdgeLook hole = LookAt(target, empty);
    EXPECT_TRUE(hole.HollowCentre) << "an empty place is not filled";
    EXPECT_GE(hole.Runs, 3) << "dashes with gaps of sky between them";
    // The grey is drawn over the sky at its 60 % alpha.
    const engine::Color grey = app::theme::CardFrameEmpty();
    // At an alpha of 0.6, a sky channel of 0.5 under a grey of 0.8 comes out as 0.5 + 0.6 * 0.3 =
    // 0.68.
    const engine::Color expected = engine::Color::Lerp(hole.Sky, grey.WithAlpha(1), grey.a);
    EXPECT_TRUE(Near(hole.Edge, expected))
        << "dash " << hole.Edge.r << "," << hole.Edge.g << "," << hole.Edge.b;

    const EdgeLook faceUp = LookAt(target, played);
    EXPECT_EQ(faceUp.Runs, 1) << "one unbroken frame";
    EXPECT_FALSE(faceUp.HollowCentre);
    EXPECT_TRUE(Near(faceUp.Edge, app::theme::CardFrameFaceUp()));
    CardBehavior* faceDown = nullptr;
    for (CardBehavior* c : game.Cards())
        if (!c->IsFaceUp()) faceDown = c;
    ASSERT_NE(faceDown, nullptr);
    const EdgeLook down = LookAt(target, faceDown);
    EXPECT_EQ(down.Runs, 1) << "one unbroken frame";
    EXPECT_FALSE(down.HollowCentre);
    EXPECT_TRUE(Near(down.Edge, app::theme::CardFrameFaceDown()));
}

}  // namespace
