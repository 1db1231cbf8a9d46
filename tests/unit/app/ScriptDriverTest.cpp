/*
 * Runs short text scripts through ScriptDriver against a small test world and checks three things:
 * the value Run returns, the text written to the output stream, and the effects on the engine,
 * such as frames run, screen size and clicks. Run gives 0 for a script that ends well and 1 once a
 * line fails, and what the lines before the failure did remains.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptDriver.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

// Records the input that a component sees from inside a frame. The touch count is kept as a
// maximum, so it can still be checked after the script has ended.
struct BackCounter : engine::Component {
    int Backs = 0;
    int MaxTouches = 0;
    void Update() override {
        if (engine::Input::BackReleased()) ++Backs;
        MaxTouches = std::max(MaxTouches, engine::Input::TouchCount());
    }
};

TEST(ScriptDriver, RunsFramesWaitsKeysAndDumps) {
    testing_support::TestWorld world;
    auto* root = engine::GameObject::Create("Canvas");
    auto* counter =
        engine::GameObject::Create("Home", root->GetTransform())->AddComponent<BackCounter>();
    // An inactive object still has to appear in the dump, marked as such.
    engine::GameObject::Create("Hidden", root->GetTransform())->SetActive(false);
    engine::GameObject::CreateWith<engine::RectTransform>("Title", root->GetTransform())
        ->AddComponent<engine::Text>()
        ->SetText("Ghost \"Pairs\"\nagain");
    std::ostringstream out;
    app::ScriptDriver driver(world.GetEngine(), out);
    std::istringstream script(
        "# a comment\n"
        "frames 3\n"
        "wait 0.5\n"
        "key back\n"
        "touches 2\n"
        "frames 1\n"
        "dump Canvas\n"
        "resize 1280 720\n"
        "quit\n"
        "frames 100\n");
    EXPECT_EQ(driver.Run(script), 0);
    // The sum is 3 + 30 + 1 + 1, with 30 frames for the half-second wait at 60 frames a second.
    // The 100 frames after quit do not run.
    EXPECT_EQ(engine::Time::FrameCount(), 35u);  // and the frame that lays out the new size
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(engine::Screen::Height(), 720);
    // The screen size is static state, so it is put back for the tests that run after this one.
    engine::Screen::SetSize(540, 960);
    EXPECT_EQ(counter->Backs, 1);
    EXPECT_EQ(counter->MaxTouches, 2);
    EXPECT_EQ(out.str(),
              "Canvas\n  Home [BackCounter]\n  Hidden (inactive)\n  Title [Text] \"Ghost "
              "\\\"Pairs\\\"\\nagain\"\n");
    EXPECT_TRUE(world.GetEngine().QuitRequested());
}

TEST(ScriptDriver, StopsWithAnErrorOnABadLine) {
    testing_support::TestWorld world;
    std::ostringstream out;
    app::ScriptDriver driver(world.GetEngine(), out);
    std::istringstream script("frames x\nframes 5\n");
    EXPECT_EQ(driver.Run(script), 1);
    // The bad first line ends the script, so the valid "frames 5" after it never runs.
    EXPECT_EQ(engine::Time::FrameCount(), 0u);
    std::istringstream unknown("fly away\n");
    EXPECT_EQ(driver.Run(unknown), 1);
    EXPECT_NE(out.str().find("unknown command 'fly'"), std::string::npos);
    app::ScriptDriver fresh(world.GetEngine(), out);
    // A width of zero is refused with the usage text, even though it is a number.
    std::istringstream badSize("resize 0 720\n");
    EXPECT_EQ(fresh.Run(badSize), 1);
    EXPECT_NE(out.str().find("error: resize WIDTH HEIGHT"), std::string::npos);
}

}  // namespace

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

// Builds the least that a click needs: an event system, a canvas and a button with a size and an
// image.
TEST(ScriptDriver, ClicksThroughTheUiShowsPrefsAndWritesScreenshots) {
    testing_support::TestWorld world;
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* button =
        engine::GameObject::CreateWith<engine::RectTransform>("Play", canvas->GetTransform());
    button->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    button->AddComponent<engine::Image>();
    int clicks = 0;
    button->AddComponent<engine::Button>()->AddListener(&clicks, [&clicks] { ++clicks; });
    // Stored before the script runs, so that the prefs command has a known entry to print.
    world.Prefs().SetInt("HIGHSCORE", 42);

    std::ostringstream out;
    app::ScriptDriver driver(world.GetEngine(), out);
    const std::string shot = (world.DataFolder() / "shot.png").string();
    // The last line names an object that does not exist, so Run returns 1, while the click, the
    // prefs and the screenshot before it have already taken effect.
    std::istringstream script("frames 1\nclick Canvas/Play\nprefs\nscreenshot " + shot +
                              "\nclick Canvas/Missing\n");
    EXPECT_EQ(driver.Run(script), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(out.str().find("\"HIGHSCORE\": 42"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_NE(out.str().find("cannot click Canvas/Missing"), std::string::npos);
}

}  // namespace
