// Headless screenshots of the app's screens: each is drawn with the software renderer, written
// to a PNG, and checked for the elements a player must see there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/theme/GameTheme.h"
#include "engine/core/Screen.h"
#include "engine/image/SpriteLoader.h"
#include "engine/image/Texture.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/TimeManager.h"
#include "screens/EndGameManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

using testing_support::GameWorld;

namespace {

// A named element and the colour its centre shows, when it has a plain one.
struct Element {
    // Full path from the root Canvas object down. It is used both to find the element and as the
    // label of a failed check.
    std::string Path;
    // Left empty, the element only has to be found on screen. When set, it must also be reachable,
    // and a pixel near its centre must match this colour within 0.03 in red, green and blue.
    std::optional<engine::Color> Centre;
};

// One run of the parameterised test below. Name serves both as the PNG's file name and as the
// gtest case name, so it has to be unique and hold only characters gtest accepts there.
struct Screenshot {
    const char* Name;
    // Brings a freshly made world to the screen in question. It returns void, which gtest's ASSERT
    // macros require of a function that uses them.
    std::function<void(GameWorld&)> Reach;
    std::vector<Element> Elements;
};

// Goes in as a player would, by choosing a difficulty after 2.5 seconds on the home screen. A
// failed ASSERT_TRUE leaves only this function, not its caller, so the test body has to ask for
// fatal failures itself.
void StartEasy(GameWorld& game) {
    game.StepSeconds(2.5);
    game.ChooseDifficulty(DifficultyType::Easy);
    ASSERT_TRUE(game.WaitUntilPlaying());
}

// Jumps straight to a state without playing up to it, then runs 0.6 seconds before the picture is
// taken. The level clear screen is therefore shown here with no match played.
void Show(GameWorld& game, GameState state) {
    GameManager::SetGameState(state);
    game.StepSeconds(0.6);
}

// The list is built at the first call and lives until the process ends, so the returned reference
// stays valid. A new screen needs only a new row here, since the suite is instantiated from this
// list.
const std::vector<Screenshot>& Screens() {
    static const std::vector<Screenshot> screens = {
        {"home",
         [](GameWorld& g) { g.StepSeconds(2.5); },
         {{"Canvas/Panels/Home/Ghost", {}},
          {"Canvas/Panels/Home/Title", {}},
          {"Canvas/Panels/Home/Best/Trophy", {}},
          {"Canvas/Panels/Home/StartButtons/NewGame", app::theme::PrimaryButton()},
          {"Canvas/Panels/Home/Menu/Settings", {}},
          {"Canvas/Panels/Home/Menu/Rate", {}}}},
        {"packages",
         [](GameWorld& g) { Show(g, GameState::Packages); },
         {{"Canvas/Panels/Packages/Header/Title", {}},
          {"Canvas/Panels/Packages/Header/Back", {}},
          {"Canvas/Panels/Packages/List/Package/Name", {}},
          {"Canvas/Panels/Packages/List/Package/Emoji", {}}}},
        {"levels",
         [](GameWorld& g) { Show(g, GameState::Levels); },
         {{"Canvas/Panels/Levels/Header/Title", {}},
          {"Canvas/Panels/Levels/Badge", {}},
          {"Canvas/Panels/Levels/Grid/Level", engine::Color::White()}}},
        {"game",
         StartEasy,
         {{"Canvas/Panels/Game/TopBar/LevelBadge", {}},
          {"Canvas/Panels/Game/TopBar/Timer", {}},
          {"Canvas/Panels/Game/TopBar/Score", {}},
          {"Canvas/Panels/Game/TopBar/Trophy", {}},
          {"Canvas/Panels/Game/Board/Card_0_0", {}},
          {"Canvas/Panels/Game/BottomBar/Pause", {}},
          {"Canvas/Panels/Game/BottomBar/Look", app::theme::PrimaryButton()},
          {"Canvas/Panels/Game/BottomBar/Restart", {}}}},
        {"pause",
         [](GameWorld& g) {
             // If the start fails, the two steps below still run. The test stops at its
             // HasFatalFailure check instead.
             StartEasy(g);
             // Raises the same pause event the game uses rather than setting the state, so a
             // running game really goes through its pause.
             GameEvents::PauseAction();
             g.StepSeconds(0.6);
         },
         {{"Canvas/Panels/Pause/Dialog/Title", {}},
          {"Canvas/Panels/Pause/Dialog/Continue", app::theme::PrimaryButton()},
          {"Canvas/Panels/Pause/Dialog/Restart", app::theme::SecondaryButton()},
          {"Canvas/Panels/Pause/Dialog/Home", app::theme::SecondaryButton()}}},
        {"levelclear",
         [](GameWorld& g) { Show(g, GameState::LevelClear); },
         {{"Canvas/Panels/LevelClear/Dialog/Title", {}},
          {"Canvas/Panels/LevelClear/Dialog/Ghost", {}},
          {"Canvas/Panels/LevelClear/Dialog/Next", app::theme::PrimaryButton()}}},
        {"end",
         [](GameWorld& g) {
             StartEasy(g);
             // One match is played before time is cut short, so the game that ends is one in which
             // something happened.
             g.PlayMatch();
             // Loads the timer with 0.1 so that the round ends almost at once, without waiting out
             // its normal length.
             TimeManager::Instance->LoadTimer(0.1f);
             // Waits for the end screen to be presented rather than for a fixed time, giving up at
             // the limit of 3. The lambda captures g by reference, which is fine because StepUntil
             // is done with it before this line ends.
             ASSERT_TRUE(g.StepUntil([&] { return g.Scene().EndGame->Presentations > 0; }, 3));
             g.StepSeconds(1);
         },
         {{"Canvas/Panels/EndGame/Card/Headline", {}},
          {"Canvas/Panels/EndGame/Card/ScoreCircles/Score", {}},
          {"Canvas/Panels/EndGame/Card/Restart", app::theme::PrimaryButton()},
          {"Canvas/Panels/EndGame/Card/Buttons/Home", {}}}},
    };
    return screens;
}

class ScreenShots : public ::testing::TestWithParam<Screenshot> {};

TEST_P(ScreenShots, ShowTheirElementsAndLeaveTheBannerAreaFree) {
    const Screenshot& screen = GetParam();
    // Each screen gets its own world, so no state or score is carried from one row to the next.
    GameWorld game;
    screen.Reach(game);
    // An ASSERT inside Reach returns from Reach alone. Without this line a screen that was never
    // reached would still be captured and would report misleading failures.
    if (HasFatalFailure()) return;
    engine::Scene& scene = game.World().GetScene();

    testing_support::TempFolder folder;
    const auto file = folder / (std::string(screen.Name) + ".png");
    // The picture goes through the file and back, so the colours compared below are those stored
    // in the PNG and not the renderer's own buffer.
    ASSERT_TRUE(engine::SoftwareTarget::CaptureScene(scene, file.string()));
    auto shot = engine::SpriteLoader::LoadTexture(file.string());
    ASSERT_NE(shot, nullptr);
    // Screen points are used below as pixel indices with no scaling, which holds only while the
    // picture is as wide as the screen.
    ASSERT_EQ(shot->Width(), engine::Screen::Width());

    for (const Element& e : screen.Elements) {
        engine::Vector2 p;
        // An element that cannot be found ends the test for this screen, because p would have no
        // meaning below. The world's log is added to the message to help explain why.
        ASSERT_TRUE(engine::UiDriver::ScreenPointOf(scene, e.Path, p)) << e.Path << "\n"
                                                                       << game.World().Log().All();
        if (!e.Centre) continue;
        // A plain face is something to press: nothing covers it.
        EXPECT_TRUE(engine::UiDriver::IsReachable(scene, e.Path)) << e.Path << " is covered";
        // Screen points count from the bottom; a little below the centre, clear of the caption
        // or icon drawn across the middle.
        const int below = static_cast<int>(28.0f * static_cast<float>(shot->Height()) / 960.0f);
        // Texture rows count from the top and screen points from the bottom, so y is flipped. At a
        // height of 960, below is 28, and a centre at p.y = 300 is read from row 960 - 1 - 300 +
        // 28 = 687. At a height of 1920 the offset doubles to 56.
        const engine::Color c = shot->GetPixel(static_cast<int>(p.x),
                                               shot->Height() - 1 - static_cast<int>(p.y) + below);
        EXPECT_NEAR(c.r, e.Centre->r, 0.03f) << e.Path;
        EXPECT_NEAR(c.g, e.Centre->g, 0.03f) << e.Path;
        EXPECT_NEAR(c.b, e.Centre->b, 0.03f) << e.Path;
    }
    // No panel draws over the banner area at the bottom of the screen.
    const int bannerTop =
        shot->Height() -
        static_cast<int>(app::theme::BANNER_HEIGHT * shot->Height() / app::theme::REFERENCE_HEIGHT);
    // One pixel is read, halfway across and halfway down the strip between bannerTop and the
    // bottom edge. Both are already texture rows, so nothing is flipped here.
    const engine::Color banner =
        shot->GetPixel(shot->Width() / 2, (bannerTop + shot->Height()) / 2);
    // Only the blue channel is compared, so a panel drawn here is noticed if its blue differs from
    // the banner colour by more than 0.03.
    EXPECT_NEAR(banner.b, app::theme::BannerArea().b, 0.03f) << "the banner area is covered";
}

// The last argument turns each row's Name into the end of the test's name, so a single screen can
// be picked with a filter such as one ending in "/levels".
INSTANTIATE_TEST_SUITE_P(App, ScreenShots, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
