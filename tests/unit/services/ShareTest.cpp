/*
 * Checks sharing at two levels. The fixture drives EndGameManager through frames and simulated
 * seconds, recording capture notices and share results, while the device keeps the list of items
 * it was handed. The last test calls a desktop device directly, with a real file in a temporary
 * folder, and reads the returned result and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "screens/EndGameManager.h"
#include "services/ScreenshotMaker.h"
#include "services/ScreenshotShare.h"
#include "services/Utilities.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using UITemplate::ScreenshotShare;

namespace {

// The world is the first member, so it already exists when the constructor body creates the
// end-game object in it, and it is destroyed after the other members.
class ShareTest : public testing::Test {
protected:
    ShareTest() {
        UITemplate::Utilities::UnloadAppInfo();
        endGame = engine::GameObject::Create("EndGame")->AddComponent<UITemplate::EndGameManager>();
        world.Step();
        ScreenshotShare::Shared.Subscribe(this,
                                          [this](engine::ShareResult r) { results.push_back(r); });
        UITemplate::ScreenshotMaker::BeforeScreenshot.Subscribe(
            this, [this](int w, int h) { captures.emplace_back(w, h); });
    }
    ~ShareTest() override {
        // Both events belong to classes rather than to this fixture, and their callbacks capture
        // this. Left subscribed, they would write into a destroyed fixture on the next share.
        ScreenshotShare::Shared.Unsubscribe(this);
        UITemplate::ScreenshotMaker::BeforeScreenshot.Unsubscribe(this);
        UITemplate::Utilities::UnloadAppInfo();
    }

    testing_support::TestWorld world;
    UITemplate::EndGameManager* endGame = nullptr;
    std::vector<engine::ShareResult> results;
    std::vector<std::pair<int, int>> captures;
};

TEST_F(ShareTest, APressWhileASharePendsDoesNothingAndTheNextOneWorksAgain) {
    endGame->Share();
    world.Step();
    endGame->Share();  // still waiting for the picture to be written
    world.StepSeconds(ScreenshotShare::WRITE_WAIT + 0.1);
    ASSERT_EQ(world.Device().Shares().size(), 1u);
    EXPECT_EQ(captures.size(), 1u);
    ASSERT_EQ(results.size(), 1u);

    // Kept as a copy because it is still compared after the second share has been added to the
    // device's list.
    const engine::SharedItem share = world.Device().Shares()[0];
    EXPECT_EQ(share.File, world.DataFolder() / "screenshot.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(share.File));
    const UITemplate::AppInfo& info = UITemplate::Utilities::AppInfo();
    EXPECT_EQ(share.Text, "AppStore: " + info.AppStoreShareLink() +
                              "\nGooglePlay: " + info.PlayStoreShareLink());

    // The next share writes the picture under the same name again.
    std::filesystem::remove(share.File);
    endGame->Share();
    world.StepSeconds(ScreenshotShare::WRITE_WAIT + 0.1);
    ASSERT_EQ(world.Device().Shares().size(), 2u);
    EXPECT_EQ(world.Device().Shares()[1].File, share.File);
    EXPECT_TRUE(std::filesystem::is_regular_file(share.File));
}

TEST_F(ShareTest, ThePictureIsCapturedAtTheEndOfTheFrameAndSharedHalfASecondLater) {
    endGame->Share();
    EXPECT_TRUE(captures.empty());  // the frame is not drawn yet
    world.Step();
    EXPECT_EQ(captures.size(), 1u);
    // The two waits straddle the limit: 0.1 seconds short of WRITE_WAIT nothing is shared, and the
    // further 0.2 takes the total 0.1 past it.
    world.StepSeconds(ScreenshotShare::WRITE_WAIT - 0.1);
    EXPECT_TRUE(world.Device().Shares().empty());
    world.StepSeconds(0.2);
    EXPECT_EQ(world.Device().Shares().size(), 1u);
}

TEST(DesktopShare, CopiesTheTextAndOpensThePictureOrSaysWhyNot) {
    testing_support::LogCapture log;
    testing_support::TempFolder folder;
    engine::Device device(engine::UrlOpening::Launch);
    // The command true exits successfully without doing anything, so opening succeeds and no
    // window appears.
    device.SetOpener("true");  // stands in for the picture viewer
    const auto picture = folder / "screenshot.png";
    testing_support::TempFolder::WriteFile(picture, "png");

    engine::ShareResult shown = device.Share("AppStore: a\nGooglePlay: b", picture);
    EXPECT_TRUE(shown.PictureOpened);
    // Without a window there is no clipboard, and the log says so.
    EXPECT_FALSE(shown.TextOnClipboard);
    EXPECT_TRUE(log.Contains("no clipboard")) << log.All();

    std::filesystem::remove(picture);
    log.Clear();
    engine::ShareResult missing = device.Share("text", picture);
    EXPECT_FALSE(missing.PictureOpened);
    // Exactly one line must name the missing path, so a repeated report fails as well.
    EXPECT_EQ(log.Count(picture.string() + " is missing"), 1) << log.All();
}

}  // namespace
