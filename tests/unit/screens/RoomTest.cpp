// The room each screen takes in portrait and in landscape: panels keep the portrait width
// instead of stretching across a wide screen, the cards grow into the height they have, and the
// end screen's share notice hides none of its buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/theme/GameTheme.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "screens/EndGameManager.h"
#include "services/ScreenshotShare.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Name serves twice: PrintTo writes it when a case fails, and the suite's name generator at the
// end of the file turns it into the test's suffix, so it may hold only letters and digits.
struct Orientation {
    const char* Name;
    int Width, Height;
};
// Printed by name when a case fails.
void PrintTo(const Orientation& o, std::ostream* out) { *out << o.Name; }

class Room : public ::testing::TestWithParam<Orientation> {
protected:
    // The member game is built before SetUp runs, so its canvases were laid out for the old screen
    // size. The old size is saved first, then the new one is set, each canvas recomputes its root
    // rectangle and the scene is marked changed. The stepped 2.5 seconds let the layout settle
    // before a test measures anything.
    void SetUp() override {
        _before = {engine::Screen::Width(), engine::Screen::Height()};
        engine::Screen::SetSize(GetParam().Width, GetParam().Height);
        for (engine::Canvas* canvas : engine::Canvas::All()) canvas->UpdateRootRect();
        game.World().GetScene().MarkChanged();
        game.StepSeconds(2.5);
    }
    // Screen size is static state shared by the whole test program, so it goes back to the saved
    // value for the tests that follow.
    void TearDown() override { engine::Screen::SetSize(_before.first, _before.second); }

    // Looks the path up from the scene's root. It gives nullptr both when nothing is found and
    // when the transform found is not a RectTransform.
    engine::RectTransform* Rect(const std::string& path) {
        auto* t = game.Scene().Root->GetTransform()->Find(path);
        return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
    }
    // Canvas units per screen pixel.
    float UnitsPerPixel() {
        // World rectangles are in screen pixels while the theme's sizes are in canvas units, so
        // tests multiply by this inverse of the scale factor. With a factor of 2, a panel 200
        // pixels wide measures 100 units.
        return 1 / game.Scene().Root->GetComponent<engine::Canvas>()->ScaleFactor();
    }

    GameWorld game;

private:
    std::pair<int, int> _before;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to 10
// and 10 to 20 fail the test 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_P(Room, PanelsKeepThePortraitWidth) {
    // The extra unit leaves room for rounding when pixels are turned back into canvas units.
    const float most = app::theme::FULL_WIDTH + 1;
    engine::RectTransform* menu = Rect("Panels/Home/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_LE(menu->WorldRect().width * UnitsPerPixel(), most) << "the home icon row";
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    engine::RectTransform* card = Rect("Panels/EndGame/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_LE(card->WorldRect().width * UnitsPerPixel(), most) << "the end panel";
    GameManager::SetGameState(GameState::Settings);
    game.StepSeconds(0.6);
    EXPECT_LE(Rect("Panels/Settings/Rows")->WorldRect().width * UnitsPerPixel(), most)
        << "the settings rows";
}

TEST_P(Room, TheShareNoticeHidesNoButtonOfTheEndScreen) {
    GameManager::SetGameState(GameState::EndGame);
    game.StepSeconds(0.6);
    UITemplate::EndGameManager& end = *game.Scene().EndGame;
    end.ShowCircles(300, 300);
    game.StepSeconds(1.0);
    UITemplate::ScreenshotShare::Shared.Raise({true, true});
    // Without a visible notice the overlap checks below would prove nothing, so the test stops
    // here if it was not raised.
    ASSERT_TRUE(end._shareNotice->ActiveInHierarchy());
    const engine::Rect notice =
        static_cast<engine::RectTransform*>(end._shareNotice->GetTransform())->WorldRect();
    int buttons = 0;
    for (engine::Button* b :
         Rect("Panels/EndGame")->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
        ++buttons;
        EXPECT_FALSE(Overlap(notice, b->GetRectTransform()->WorldRect()))
            << b->GetGameObject()->GetPath() << " is under the notice";
    }
    // Guards against a loop that found no buttons and so passed without checking any.
    EXPECT_GE(buttons, 2);
}

TEST_P(Room, TheBiggestNormalBoardFillsTheHeightItHasAndTakesPresses) {
    // The game is first brought into play at this difficulty. The test then deals the last entry
    // of NormalStages itself and waits again, because the new deal has to finish before the cards
    // are measured.
    game.ChooseDifficulty(DifficultyType::Medium);
    ASSERT_TRUE(game.WaitUntilPlaying());
    const int last = static_cast<int>(game.Controller().NormalStages.size()) - 1;
    engine::RectTransform* board = game.Scene().Board;
    game.Controller().DealStage(1, last);
    ASSERT_TRUE(game.WaitUntilPlaying());

    engine::Rect cards = engine::Rect{};
    bool first = true;
    for (CardBehavior* c : game.AllCards()) {
        const engine::Rect r = static_cast<engine::RectTransform*>(c->GetTransform())->WorldRect();
        // The first card seeds the box. Growing it from the empty rectangle would pull in the
        // origin: cards spanning x 100 to 150 and 200 to 250 must give a width of 150, not 250.
        if (first) {
            cards = r;
            first = false;
        }
        const float x0 = std::min(cards.xMin(), r.xMin()), y0 = std::min(cards.yMin(), r.yMin());
        const float x1 = std::max(cards.xMax(), r.xMax()), y1 = std::max(cards.yMax(), r.yMax());
        cards = {x0, y0, x1 - x0, y1 - y0};
    }
    const float units = UnitsPerPixel();
    const bool landscape = GetParam().Width > GetParam().Height;
    if (landscape) {
        // The bars' middles moved aside: the cards take (nearly) all of the panel's height.
        const float room =
            app::theme::REFERENCE_HEIGHT - app::theme::BANNER_HEIGHT - app::theme::SAFE_MARGIN;
        // If the room were 1000 units, the cards would have to stand between 950 and 1001 units
        // high.
        EXPECT_GE(cards.height * units, 0.95f * room);
        EXPECT_LE(cards.height * units, room + 1);
    } else {
        EXPECT_EQ(board->LocalScale().x, 1) << "the portrait board is as the rules size it";
    }
    EXPECT_LE(cards.width * units,
              Rect("Panels/Game")->WorldRect().width * units - 2 * app::theme::SAFE_MARGIN + 1);
    // A press on a grown card still turns it.
    CardBehavior* card = game.Cards().front();
    game.Click(card);
    game.StepSeconds(0.1);
    // Either state counts, since 0.1 seconds after the press the card may still be on its way
    // round.
    EXPECT_TRUE(card->IsTurned() || card->IsFaceUp());
}

// The largest board (Advance's last stage, seven rows) on phones held on their side, and on a
// wide window: each card at least a fingertip wide (44 of the page's pixels, 3 screen pixels
// each on the phones), and none of the game's controls or readouts over the cards. A screen too
// narrow for columns beside the board keeps the bars above and below it.
TEST(RoomOnItsSide, TheLargestBoardsCardsTakeAFingerAndNothingCoversThem) {
    struct Case {
        const char* Name;
        int Width, Height;
        // Screen pixels for each point of the page: 2532 / 3 = 844 and 1170 / 3 = 390 give the
        // first case its name.
        float PixelsPerPoint;
    };
    for (const Case c :
         {Case{"844x390 at 3x", 2532, 1170, 3}, Case{"667x375 at 3x", 2001, 1125, 3},
          Case{"window 1280x720", 1280, 720, 1}, Case{"4:3 tablet 1024x768", 1024, 768, 1}}) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own world, built at the old screen size and then laid out again in
        // the same order as in Room's SetUp.
        GameWorld game;
        const std::pair<int, int> before{engine::Screen::Width(), engine::Screen::Height()};
        engine::Screen::SetSize(c.Width, c.Height);
        for (engine::Canvas* canvas : engine::Canvas::All()) canvas->UpdateRootRect();
        game.World().GetScene().MarkChanged();
        game.StepSeconds(2.5);
        game.ChooseDifficulty(DifficultyType::Advance);
        ASSERT_TRUE(game.WaitUntilPlaying());
        const int last = static_cast<int>(game.Controller().HardStages.size()) - 1;
        game.Controller().DealStage(2, last);
        ASSERT_TRUE(game.WaitUntilPlaying());
        game.StepSeconds(0.5);

        engine::Rect cards{};
        // Starts far above any card's side, so the first card replaces it. Width and height both
        // count, which makes the result the shortest side on the board.
        float smallest = 1e9f;
        bool first = true;
        for (CardBehavior* card : game.AllCards()) {
            const engine::Rect r =
                static_cast<engine::RectTransform*>(card->GetTransform())->WorldRect();
            smallest = std::min({smallest, r.width, r.height});
            if (first) cards = r;
            first = false;
            const float x0 = std::min(cards.xMin(), r.xMin()),
                        y0 = std::min(cards.yMin(), r.yMin());
            const float x1 = std::max(cards.xMax(), r.xMax()),
                        y1 = std::max(cards.yMax(), r.yMax());
            cards = {x0, y0, x1 - x0, y1 - y0};
        }
        ASSERT_FALSE(first);
        // Wider than 4:3, in whole numbers. The tablet gives 1024 * 3 = 3072 against 768 * 4 =
        // 3072, which is not greater, so it skips the size check but not the overlap checks;
        // 1280x720 gives 3840 against 2880 and is wide.
        const bool wide = c.Width * 3 > c.Height * 4;
        if (wide) {
            // At 3 pixels per point a side needs 132 screen pixels, at 1 it needs 44.
            EXPECT_GE(smallest / c.PixelsPerPoint, 44.0f) << "a card's side in points";
        }
        for (const char* path : {"Panels/Game/TopBar/Timer", "Panels/Game/TopBar/Score",
                                 "Panels/Game/TopBar/LevelBadge", "Panels/Game/TopBar/Best",
                                 "Panels/Game/TopBar/Difficulty", "Panels/Game/BottomBar/Pause",
                                 "Panels/Game/BottomBar/Look", "Panels/Game/BottomBar/Restart",
                                 "Panels/Game/Announcement"}) {
            auto* rt =
                dynamic_cast<engine::RectTransform*>(game.Scene().Root->GetTransform()->Find(path));
            ASSERT_NE(rt, nullptr) << path;
            // The box spans all the cards, so a control lying in a gap between two of them fails
            // as well.
            EXPECT_FALSE(Overlap(rt->WorldRect(), cards)) << path << " is over the cards";
        }
        engine::Screen::SetSize(before.first, before.second);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, Room,
                         ::testing::Values(Orientation{"Portrait", 540, 960},
                                           Orientation{"Landscape", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
