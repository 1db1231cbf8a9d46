/*
 * Drives the demo ads SDK together with the view that draws its banner and video overlay, in a
 * headless world. The tests ask the SDK for ads, step game time until loads finish or the
 * countdown moves, and then read the scene by object path: texts, rectangles, reachability and
 * drawn pixels. Taps go through UiDriver as a player's would, so the way back from a button to the
 * SDK's events is covered too. SDK calls show in the scene only after a frame, which is why steps
 * follow them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "services/ads/DemoAdsSdk.h"
#include "services/ads/DemoAdsView.h"
#include "tests/support/TestWorld.h"

using namespace ads;
using engine::GameObject;
using engine::UiDriver;

namespace {

constexpr const char* BANNER_PATH = "DemoAds/Banner";
constexpr const char* OVERLAY_PATH = "DemoAds/Overlay";
constexpr const char* CLOSE_PATH = "DemoAds/Overlay/CloseButton";

class DemoAdsViewTest : public testing::Test {
protected:
    DemoAdsViewTest() {
        // Set before the SDK exists, so the ads are first laid out at this size; the pixel figures
        // in the tests below depend on it.
        engine::Screen::SetSize(540, 960);  // half the reference: 1 unit = 0.5 px
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        sdk = std::make_unique<DemoAdsSdk>(DemoAdsSettings{0.5, false, 5.0});
        // The G given here is the rating that the banner labels show.
        sdk->SetRequestConfiguration({TagForChildDirectedTreatment::True, MaxAdContentRating::G});
    }

    GameObject* Find(const char* path) { return world.GetScene().FindByPath(path); }
    bool Active(const char* path) {
        GameObject* go = Find(path);
        // False both for an object that does not exist and for one that is inactive, so a test
        // need not know whether the view has built it yet.
        return go && go->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        GameObject* go = world.GetScene().FindByPath(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        // A missing object or text yields a marker with its path, so a failed comparison names
        // what was not found instead of crashing.
        return text ? text->GetText() : "<missing " + path + ">";
    }
    // Returns a video that is on screen: one second lets the load finish, and the frame after Show
    // brings the overlay up. Callers hold on to the returned pointer while they use the video.
    std::shared_ptr<RewardedAd> PlayingVideo() {
        auto video = sdk->CreateRewardedAd("video");
        video->LoadAd({});
        world.StepSeconds(1);
        video->Show();
        world.Step(1);
        return video;
    }
    // Keeps a picture of the screen for a person to look at when GP_KEEP_SCREENSHOTS is set.
    void Keep(const char* name) {
        if (!std::getenv("GP_KEEP_SCREENSHOTS")) return;
        engine::SoftwareTarget::CaptureScene(world.GetScene(),
                                             std::string(GP_BINARY_DIR) + "/" + name + ".png");
    }

    testing_support::TestWorld world;
    // Declared after the world, so it is destroyed first, while the engine is still there.
    std::unique_ptr<DemoAdsSdk> sdk;
};

TEST_F(DemoAdsViewTest, ABannerAskedForWithoutPersonalisationSaysSo) {
    auto banner = sdk->CreateBannerView("ghost/banner", AdSize::Banner, AdPosition::Bottom);
    banner->Show();
    AdRequest request;
    request.NonPersonalized = true;
    banner->LoadAd(request);
    world.StepSeconds(1);
    ASSERT_TRUE(Active(BANNER_PATH));
    EXPECT_EQ(TextOf("DemoAds/Banner/Label"),
              "Demo banner \xC2\xB7 rated G \xC2\xB7 ghost/banner \xC2\xB7 non-personalised");
    // A default request takes the suffix away again, so the label follows the latest load and not
    // the first one.
    banner->LoadAd({});
    world.StepSeconds(1);
    EXPECT_EQ(TextOf("DemoAds/Banner/Label"), "Demo banner \xC2\xB7 rated G \xC2\xB7 ghost/banner");
}

TEST_F(DemoAdsViewTest, TheBannerLabelFollowsARatingChangedWhileItIsShown) {
    auto banner = sdk->CreateBannerView("ghost/banner", AdSize::Banner, AdPosition::Bottom);
    banner->Show();
    banner->LoadAd({});
    world.StepSeconds(1);
    ASSERT_EQ(TextOf("DemoAds/Banner/Label"), "Demo banner \xC2\xB7 rated G \xC2\xB7 ghost/banner");
    // Only the configuration changes. One frame is enough for the label to follow, without a new
    // load.
    sdk->SetRequestConfiguration({TagForChildDirectedTreatment::True, MaxAdContentRating::MA});
    world.Step(1);
    EXPECT_EQ(TextOf("DemoAds/Banner/Label"),
              "Demo banner \xC2\xB7 rated MA \xC2\xB7 ghost/banner");
}

TEST_F(DemoAdsViewTest, BannerFillsTheBottomStripWhileItIsLoadedAndShown) {
    auto banner = sdk->CreateBannerView("ghost/banner", AdSize::Banner, AdPosition::Bottom);
    // Showing before loading is allowed: the banner appears when it is both shown and loaded.
    banner->Show();
    banner->LoadAd({});
    world.Step(1);
    EXPECT_FALSE(Active(BANNER_PATH)) << "nothing before the load";
    world.StepSeconds(1);
    ASSERT_TRUE(Active(BANNER_PATH));
    auto* canvas = Find("DemoAds")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->SortingOrder, DemoAdsView::SORTING_ORDER);
    const engine::Rect r = Find(BANNER_PATH)->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(r.xMin(), 0);
    EXPECT_FLOAT_EQ(r.width, 540);
    EXPECT_FLOAT_EQ(r.height, 75) << "150 units at half scale";
    EXPECT_EQ(TextOf("DemoAds/Banner/Label"), "Demo banner \xC2\xB7 rated G \xC2\xB7 ghost/banner");
    Keep("demo_banner");

    // In a wide window the reference height fits the screen, so the strip keeps its 150 units
    // of it (720 / 1920 of a pixel each) and spans the whole width.
    engine::Screen::SetSize(1280, 720);
    // The canvas is told to recompute its root after the screen size changes, so the strip is
    // measured against the new size. At 1280x720 the expected height is 150 * 720 / 1920 = 56.25
    // pixels.
    canvas->UpdateRootRect();
    world.Step(1);
    const engine::Rect wide = Find(BANNER_PATH)->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(wide.width, 1280);
    EXPECT_NEAR(wide.height, 150 * 720.0f / 1920, 0.01f);
    engine::Screen::SetSize(540, 960);
    canvas->UpdateRootRect();
    world.Step(1);

    // The keyboard never lands on the ad, also with nothing else to select; a tap reaches it.
    for (engine::KeyCode key : {engine::KeyCode::Tab, engine::KeyCode::Down}) {
        UiDriver::PressKey(key);
        world.Step(1);
        EXPECT_EQ(engine::EventSystem::Current()->CurrentSelected(), nullptr);
    }

    banner->Hide();
    world.Step(1);
    EXPECT_FALSE(Active(BANNER_PATH));
    // No new load is asked for: hiding keeps the loaded ad, and showing it again is enough to make
    // it tappable.
    banner->Show();
    world.Step(1);
    int opened = 0, left = 0;
    banner->OnAdOpening.Subscribe(&opened, [&] { ++opened; });
    banner->OnAdLeavingApplication.Subscribe(&left, [&] { ++left; });
    ASSERT_TRUE(UiDriver::Click(world.GetScene(), BANNER_PATH));
    world.Step(3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(left, 1);

    banner->Destroy();
    world.Step(1);
    EXPECT_FALSE(Active(BANNER_PATH));
}

TEST_F(DemoAdsViewTest, VideoOverlayCountsDownAndTheCloseButtonEndsIt) {
    auto video = PlayingVideo();
    // Both handlers are attached after the video has started, so they count only what happens from
    // here on.
    int rewards = 0, closes = 0;
    video->OnUserEarnedReward.Subscribe(&rewards, [&](const Reward&) { ++rewards; });
    video->OnAdClosed.Subscribe(&closes, [&] { ++closes; });
    ASSERT_TRUE(Active(OVERLAY_PATH));
    EXPECT_EQ(TextOf("DemoAds/Overlay/Title"), "Demo video");
    // At most a frame has played, so almost the full 5 s remain and the text says 5. Two seconds
    // later nearly 3 s remain, and it says 3.
    EXPECT_EQ(TextOf("DemoAds/Overlay/Countdown"), "Reward in 5 s");
    EXPECT_EQ(TextOf("DemoAds/Overlay/CloseButton/Text"), "Skip, no reward");
    world.StepSeconds(2);
    EXPECT_EQ(TextOf("DemoAds/Overlay/Countdown"), "Reward in 3 s");
    Keep("demo_video");

    // Brings the total to 5.1 s, just past the end of the countdown. The reward is granted there,
    // without a tap, and the button's text changes from skipping to closing.
    world.StepSeconds(3.1);
    EXPECT_EQ(TextOf("DemoAds/Overlay/Countdown"), "Reward earned");
    EXPECT_EQ(TextOf("DemoAds/Overlay/CloseButton/Text"), "Close");
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(UiDriver::Click(world.GetScene(), CLOSE_PATH));
    world.Step(2);
    EXPECT_FALSE(Active(OVERLAY_PATH));
    EXPECT_EQ(closes, 1);
    // Closing after the reward must not grant it a second time.
    EXPECT_EQ(rewards, 1);
}

TEST_F(DemoAdsViewTest, SkippingTheVideoThroughTheButtonGrantsNoReward) {
    auto video = PlayingVideo();
    int rewards = 0, closes = 0;
    video->OnUserEarnedReward.Subscribe(&rewards, [&](const Reward&) { ++rewards; });
    video->OnAdClosed.Subscribe(&closes, [&] { ++closes; });
    world.StepSeconds(1);
    ASSERT_TRUE(UiDriver::Click(world.GetScene(), CLOSE_PATH));
    // Runs well past the 5 s at which the reward would have come, so a countdown that went on
    // after the close would be noticed.
    world.StepSeconds(6);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(DemoAdsViewTest, OverlayCoversTheGameAndItsBanner) {
    // A game canvas with a button where the player would tap.
    GameObject* game = GameObject::CreateWith<engine::RectTransform>("Game");
    game->AddComponent<engine::Canvas>();
    game->AddComponent<engine::CanvasScaler>();
    GameObject* play = GameObject::CreateWith<engine::RectTransform>("Play", game->GetTransform());
    play->AddComponent<engine::Image>();
    play->AddComponent<engine::Button>();
    auto banner = sdk->CreateBannerView("ghost/banner", AdSize::Banner, AdPosition::Bottom);
    banner->Show();
    banner->LoadAd({});
    world.Step(1);
    EXPECT_TRUE(UiDriver::IsReachable(world.GetScene(), "Game/Play"));

    // The second that passes in here also finishes the banner's load, so the banner is on screen
    // when the checks below find it covered.
    auto video = PlayingVideo();
    EXPECT_FALSE(UiDriver::IsReachable(world.GetScene(), "Game/Play"));
    EXPECT_FALSE(UiDriver::IsReachable(world.GetScene(), BANNER_PATH));
    EXPECT_TRUE(UiDriver::IsReachable(world.GetScene(), CLOSE_PATH));
    // Closes the video from the SDK's side, without the button; the game's button must be
    // reachable again one frame later.
    sdk->CloseFullScreen();
    world.Step(1);
    EXPECT_TRUE(UiDriver::IsReachable(world.GetScene(), "Game/Play"));
}

TEST_F(DemoAdsViewTest, DrawnBannerAndOverlayShowOnScreen) {
    auto banner = sdk->CreateBannerView("ghost/banner", AdSize::Banner, AdPosition::Bottom);
    banner->Show();
    banner->LoadAd({});
    world.StepSeconds(1);
    engine::SoftwareTarget target;
    ASSERT_TRUE(target.IsValid());
    target.DrawNow(world.GetScene());
    const engine::Color strip = target.PixelAt(270, 960 - 10);
    // The strip is 75 pixels high at this size, so 10 pixels from the bottom lies inside it and
    // 100 lies above it. Channel sums run from 0 for black to 3 for white.
    const engine::Color above = target.PixelAt(270, 960 - 100);
    EXPECT_GT(strip.r + strip.g + strip.b, 2.5f) << "the banner is near white";
    EXPECT_LT(above.r + above.g + above.b, 0.5f) << "nothing drawn above the banner area";

    auto video = PlayingVideo();
    // Draws again into the same target and reads the same spot as before, so the drop from above
    // 2.5 to below 0.6 is due to the overlay.
    target.DrawNow(world.GetScene());
    const engine::Color covered = target.PixelAt(270, 960 - 10);
    EXPECT_LT(covered.r + covered.g + covered.b, 0.6f) << "the overlay darkens the banner";
}

}  // namespace
