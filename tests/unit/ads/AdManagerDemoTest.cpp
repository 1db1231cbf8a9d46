// The service over the desktop demo SDK, as the game runs it: everything arrives on later frames.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "services/AdManager.h"
#include "services/ads/DemoAdsSdk.h"
#include "tests/support/TestWorld.h"

using namespace UITemplate;

namespace {

// Runs AdManager on a demo SDK that answers loads after 0.8 s and plays a video for 5 s. The SDK
// is installed before the component is created, so that the service starts on it and not on the
// world's fake.
class AdManagerOnDemo : public testing::Test {
protected:
    explicit AdManagerOnDemo(bool failLoads = false) {
        auto sdk = std::make_unique<ads::DemoAdsSdk>(ads::DemoAdsSettings{0.8, failLoads, 5.0});
        demo = sdk.get();
        // Ownership goes to the SDK slot; the raw pointer stays usable until the destructor swaps
        // the old SDK back.
        previous = ads::AdsSdk::SetCurrent(std::move(sdk));
        heard = AdManager::NonSkippableAdCompleted.Connect(
            [this](AdLocation, bool rewarded) { completions.push_back(rewarded); });
        engine::GameObject::Create("Services")->AddComponent<AdManager>();
    }
    ~AdManagerOnDemo() override {
        engine::Destroy(world.GetScene().FindByPath("Services"));
        // Gives the destruction a frame to run while the demo SDK is still installed.
        world.Step(1);
        ads::AdsSdk::SetCurrent(std::move(previous));
    }

    testing_support::TestWorld world;
    ads::DemoAdsSdk* demo = nullptr;
    std::unique_ptr<ads::AdsSdk> previous;
    std::vector<bool> completions;
    engine::Connection heard;
};

TEST_F(AdManagerOnDemo, BannerAppearsAndTheVideoReloadsAfterEveryClose) {
    EXPECT_EQ(demo->VisibleBannerUnitId(), "");
    world.StepSeconds(1);
    EXPECT_EQ(demo->VisibleBannerUnitId(), AdManager::UnitIds().Banner);
    EXPECT_EQ(demo->GetRequestConfiguration().MaxRating, ads::MaxAdContentRating::G);
    ASSERT_TRUE(AdManager::IsNonSkippableAdReady());

    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    // Half a second past the end of the video: the reward raises true, then the close raises
    // false.
    world.StepSeconds(5.5);
    demo->CloseFullScreen();
    world.Step(1);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    EXPECT_EQ(world.Log().Count("NonSkippable Video finished"), 1);
    // The close has just asked for the next video, which needs 0.8 s; one frame is too short, the
    // further second below is enough.
    EXPECT_FALSE(AdManager::IsNonSkippableAdReady()) << "the next video is still loading";
    world.StepSeconds(1);
    EXPECT_TRUE(AdManager::IsNonSkippableAdReady());

    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    // Well short of 5 s, so this close adds a single false and no reward.
    world.StepSeconds(2);
    demo->CloseFullScreen();
    world.StepSeconds(1);
    EXPECT_EQ(completions, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(AdManager::IsNonSkippableAdReady());
}

class AdManagerOnFailingDemo : public AdManagerOnDemo {
protected:
    AdManagerOnFailingDemo() : AdManagerOnDemo(true) {}
};

TEST_F(AdManagerOnFailingDemo, FailedLoadsAreLoggedAndNotRetried) {
    // Several times the 0.8 s latency, so a retry would have left a second log line by now.
    world.StepSeconds(5);
    EXPECT_EQ(world.Log().Count("banner failed"), 1);
    EXPECT_EQ(world.Log().Count("NonSkippable Video failed to load"), 1);
    EXPECT_EQ(demo->VisibleBannerUnitId(), "");
    EXPECT_FALSE(AdManager::IsNonSkippableAdReady());
    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    world.StepSeconds(1);
    EXPECT_EQ(demo->Showing().Kind, ads::FullScreenKind::None);
    EXPECT_TRUE(completions.empty());
}

}  // namespace
