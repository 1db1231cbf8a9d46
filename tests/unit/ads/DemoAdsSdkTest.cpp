/*
 * Exercises the demo SDK directly, without AdManager, on a world whose frames deliver the
 * callbacks. Loads take 0.5 s and a video 5 s, and the tests step to either side of those times. A
 * Recorder turns callbacks into strings so that their order can be compared. State such as the
 * visible banner or a used-up load changes inside the call, while the matching callback waits for
 * a later frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "services/ads/DemoAdsPump.h"
#include "services/ads/DemoAdsSdk.h"
#include "tests/support/TestWorld.h"

using namespace ads;

namespace {

// Writes every callback of an ad into one list, in the order they arrive.
struct Recorder {
    // Grows until a test clears it.
    std::vector<std::string> Calls;

    template <typename Ad>
    void Watch(Ad& ad) {
        ad.OnAdLoaded.Subscribe(this, [this] { Calls.push_back("loaded"); });
        ad.OnAdFailedToLoad.Subscribe(this, [this](const AdError& e) {
            Calls.push_back("failed to load " + std::to_string(e.Code));
        });
        ad.OnAdOpening.Subscribe(this, [this] { Calls.push_back("opening"); });
        ad.OnAdClosed.Subscribe(this, [this] { Calls.push_back("closed"); });
        // The requires checks subscribe to an event where the ad type has it, so one template
        // serves the three ad kinds.
        if constexpr (requires { ad.OnAdFailedToShow; }) {
            ad.OnAdFailedToShow.Subscribe(this, [this](const AdError& e) {
                Calls.push_back("failed to show " + std::to_string(e.Code));
            });
        }
        if constexpr (requires { ad.OnAdLeavingApplication; }) {
            ad.OnAdLeavingApplication.Subscribe(this, [this] { Calls.push_back("leaving"); });
        }
        if constexpr (requires { ad.OnUserEarnedReward; }) {
            ad.OnUserEarnedReward.Subscribe(
                this, [this](const Reward& r) { Calls.push_back("reward " + r.Type); });
        }
    }
};

using Strings = std::vector<std::string>;

// The SDK is created once the world exists and, declared after it, is destroyed before it.
class DemoAdsSdkTest : public testing::Test {
protected:
    DemoAdsSdkTest() { sdk = std::make_unique<DemoAdsSdk>(DemoAdsSettings{0.5, false, 5.0}); }

    std::shared_ptr<RewardedAd> LoadedVideo() {
        auto video = sdk->CreateRewardedAd("video");
        video->LoadAd({});
        // Twice the latency. Tests attach their recorder after this, so "loaded" is not in their
        // lists.
        world.StepSeconds(1);
        EXPECT_TRUE(video->IsLoaded());
        return video;
    }

    testing_support::TestWorld world;
    std::unique_ptr<DemoAdsSdk> sdk;
    Recorder record;
};

// Each ad kind loads the same way: nothing inside the call, the answer after the latency.
struct LoadCase {
    const char* Name;
    bool FailLoads;
    Strings Expected;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

class DemoAdsLoad : public DemoAdsSdkTest, public testing::WithParamInterface<LoadCase> {
protected:
    template <typename Ad>
    void Check(const std::shared_ptr<Ad>& ad) {
        // Changed on the live SDK before the load, so one fixture serves both outcomes.
        sdk->Settings().FailLoads = GetParam().FailLoads;
        // One recorder serves three ads in turn, so the previous ad's calls have to go.
        record.Calls.clear();
        record.Watch(*ad);
        ad->LoadAd({});
        EXPECT_TRUE(record.Calls.empty()) << "answered inside the call";
        world.Step(20);  // 0.33 s: still loading
        EXPECT_TRUE(record.Calls.empty());
        EXPECT_FALSE(ad->IsLoaded());
        world.Step(20);  // 0.67 s
        EXPECT_EQ(record.Calls, GetParam().Expected);
        EXPECT_EQ(ad->IsLoaded(), !GetParam().FailLoads);
    }
};

TEST_P(DemoAdsLoad, AnswersAfterTheLatencyOnTheMainLoop) {
    // The temporary keeps the ad alive until Check returns; a dropped ad would not answer.
    Check(sdk->CreateBannerView("banner", AdSize::Banner, AdPosition::Bottom));
    Check(sdk->CreateInterstitialAd("interstitial"));
    Check(sdk->CreateRewardedAd("video"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DemoAdsLoad,
                         testing::Values(LoadCase{"Succeeds", false, {"loaded"}},
                                         LoadCase{"FailsWhenAsked",
                                                  true,
                                                  {"failed to load " +
                                                   std::to_string(DEMO_ERROR_NO_FILL)}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DemoAdsSdkTest, ZeroLatencyStillAnswersOnALaterFrame) {
    sdk->Settings().LoadLatency = 0;
    auto video = sdk->CreateRewardedAd("video");
    record.Watch(*video);
    video->LoadAd({});
    EXPECT_TRUE(record.Calls.empty());
    world.Step(1);
    EXPECT_EQ(record.Calls, Strings{"loaded"});

    // A load asked for from inside a callback is answered on the frame after.
    auto next = sdk->CreateRewardedAd("next");
    Recorder nextRecord;
    nextRecord.Watch(*next);
    // Subscribed after the first answer, so it reacts to the second load alone.
    video->OnAdLoaded.Subscribe(&nextRecord, [&] { next->LoadAd({}); });
    video->LoadAd({});
    world.Step(1);
    EXPECT_EQ(record.Calls, (Strings{"loaded", "loaded"}));
    // With zero latency the answer is due at once, but a load requested while callbacks are being
    // delivered has to wait for the next frame. Otherwise an ad that reloads itself in its
    // callback could keep one frame busy for good.
    EXPECT_TRUE(nextRecord.Calls.empty());
    world.Step(1);
    EXPECT_EQ(nextRecord.Calls, Strings{"loaded"});
}

TEST_F(DemoAdsSdkTest, InitializationCompletesOnALaterFrame) {
    int completions = 0;
    sdk->Initialize([&](const InitializationStatus& status) {
        EXPECT_TRUE(status.Ready);
        ++completions;
    });
    EXPECT_EQ(completions, 0);
    world.Step(1);
    EXPECT_EQ(completions, 1);
    // More frames, to show that the completion isn't repeated.
    world.Step(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(DemoAdsSdkTest, RequestConfigurationIsKept) {
    RequestConfiguration config{TagForChildDirectedTreatment::True, MaxAdContentRating::G};
    sdk->SetRequestConfiguration(config);
    EXPECT_EQ(sdk->GetRequestConfiguration(), config);
}

TEST_F(DemoAdsSdkTest, VideoWatchedToTheEndGrantsTheRewardBeforeClosing) {
    auto video = LoadedVideo();
    record.Watch(*video);
    video->Show();
    EXPECT_FALSE(video->IsLoaded()) << "one load serves one show";
    world.Step(1);
    EXPECT_EQ(record.Calls, Strings{"opening"});
    EXPECT_EQ(sdk->Showing().Kind, FullScreenKind::Rewarded);
    EXPECT_EQ(sdk->Showing().AdUnitId, "video");

    world.StepSeconds(4.5);
    EXPECT_EQ(record.Calls, Strings{"opening"});
    // One frame and 4.5 s of the 5 s are gone; the tolerance of 0.05 s covers the odd frame.
    EXPECT_NEAR(sdk->Showing().Remaining(), 0.5, 0.05);
    // Passes the 5 s mark, where the reward comes without waiting for the close.
    world.StepSeconds(1);
    EXPECT_EQ(record.Calls, (Strings{"opening", "reward reveal"}));
    EXPECT_TRUE(sdk->Showing().Finished());
    world.StepSeconds(3);  // the finished video waits for the player to close it
    EXPECT_EQ(record.Calls.size(), 2u);

    sdk->CloseFullScreen();
    // The screen is free at once, but "closed" arrives with the next frame.
    EXPECT_EQ(sdk->Showing().Kind, FullScreenKind::None);
    world.Step(1);
    EXPECT_EQ(record.Calls, (Strings{"opening", "reward reveal", "closed"}));
}

TEST_F(DemoAdsSdkTest, VideoClosedEarlyGrantsNoReward) {
    auto video = LoadedVideo();
    record.Watch(*video);
    video->Show();
    // Half a second short of the end, so the close must not grant the reward, not even in the 2 s
    // that follow.
    world.StepSeconds(4.5);
    sdk->CloseFullScreen();
    world.StepSeconds(2);
    EXPECT_EQ(record.Calls, (Strings{"opening", "closed"}));
}

TEST_F(DemoAdsSdkTest, ClosingInTheFrameTheVideoEndsStillRewardsFirst) {
    auto video = LoadedVideo();
    record.Watch(*video);
    video->Show();
    // Rounds up to 301 frames, where 5 s is 300, so the close falls right at the end of the video.
    // The reward must still come ahead of "closed".
    world.StepSeconds(5.01);
    sdk->CloseFullScreen();
    world.Step(2);
    EXPECT_EQ(record.Calls, (Strings{"opening", "reward reveal", "closed"}));
}

TEST_F(DemoAdsSdkTest, AStalledWindowDoesNotSkipTheVideo) {
    auto video = LoadedVideo();
    record.Watch(*video);
    video->Show();
    world.StepSeconds(1);
    world.GetEngine().SetBackground(true);
    // Far longer than the video. If this time counted, the video would be over and the reward
    // granted.
    world.AdvanceRealTime(60);
    world.GetEngine().SetBackground(false);
    world.Step(1);
    // About 1 s was played before the pause, which leaves close to 4 s.
    EXPECT_GT(sdk->Showing().Remaining(), 3.5);
    EXPECT_EQ(record.Calls, Strings{"opening"});
}

TEST_F(DemoAdsSdkTest, ShowFailsWithoutALoadOrWhileAnotherAdIsOpen) {
    auto unloaded = sdk->CreateRewardedAd("early");
    record.Watch(*unloaded);
    unloaded->Show();
    world.Step(1);
    EXPECT_EQ(record.Calls, Strings{"failed to show " + std::to_string(DEMO_ERROR_NOT_READY)});
    // A refused show doesn't occupy the screen.
    EXPECT_EQ(sdk->Showing().Kind, FullScreenKind::None);

    auto interstitial = sdk->CreateInterstitialAd("between");
    interstitial->LoadAd({});
    // The second stepped in here also completes the interstitial's load.
    auto video = LoadedVideo();
    interstitial->Show();
    Recorder second;
    second.Watch(*video);
    // No frame has run since the interstitial's show, so it holds the screen from the call itself
    // and not from its "opening" callback.
    video->Show();
    world.Step(1);
    EXPECT_EQ(second.Calls,
              Strings{"failed to show " + std::to_string(DEMO_ERROR_ALREADY_SHOWING)});
    EXPECT_EQ(sdk->Showing().Kind, FullScreenKind::Interstitial);
    EXPECT_TRUE(sdk->Showing().Finished()) << "an interstitial may be closed at once";
}

TEST_F(DemoAdsSdkTest, InterstitialOpensAndCloses) {
    auto ad = sdk->CreateInterstitialAd("between");
    record.Watch(*ad);
    ad->LoadAd({});
    world.StepSeconds(1);
    ad->Show();
    world.Step(1);
    sdk->CloseFullScreen();
    world.Step(1);
    EXPECT_EQ(record.Calls, (Strings{"loaded", "opening", "closed"}));
    // The show used up the load, as it does for a video.
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(DemoAdsSdkTest, BannerIsVisibleWhileLoadedAndShownUntilDestroyed) {
    auto banner = sdk->CreateBannerView("strip", AdSize::Banner, AdPosition::Bottom);
    record.Watch(*banner);
    // Remembered by the banner: it appears once loaded, with no second Show.
    banner->Show();
    EXPECT_EQ(sdk->VisibleBannerUnitId(), "") << "nothing to draw before the load";
    banner->LoadAd({});
    world.StepSeconds(1);
    EXPECT_EQ(sdk->VisibleBannerUnitId(), "strip");
    banner->Hide();
    EXPECT_EQ(sdk->VisibleBannerUnitId(), "");
    // Back from hiding without a new load, as the single "loaded" below confirms.
    banner->Show();

    sdk->ClickBanner();
    world.Step(1);
    EXPECT_EQ(record.Calls, (Strings{"loaded", "opening", "leaving"}));

    banner->Destroy();
    EXPECT_EQ(sdk->VisibleBannerUnitId(), "");
    // Calls on a destroyed banner are accepted and have no effect.
    banner->LoadAd({});
    banner->Show();
    world.StepSeconds(1);
    EXPECT_EQ(sdk->VisibleBannerUnitId(), "");
    EXPECT_EQ(record.Calls.size(), 3u) << "a destroyed banner raises nothing";
}

TEST_F(DemoAdsSdkTest, DroppedAdRaisesNothingAndKeptAdsGoQuietWhenTheSdkGoes) {
    int loads = 0;
    {
        // The scope gives up the test's reference while the load is pending, so the SDK must
        // neither keep the ad alive nor call into it.
        auto dropped = sdk->CreateRewardedAd("dropped");
        dropped->OnAdLoaded.Subscribe(&loads, [&] { ++loads; });
        dropped->LoadAd({});
    }
    world.StepSeconds(1);
    EXPECT_EQ(loads, 0);

    auto kept = sdk->CreateRewardedAd("kept");
    kept->OnAdLoaded.Subscribe(&loads, [&] { ++loads; });
    kept->LoadAd({});
    // The pump has to exist first, or its absence after the reset would prove nothing.
    ASSERT_NE(world.GetScene().FindObjectOfType<DemoAdsPump>(), nullptr);
    sdk.reset();
    world.Step(1);
    EXPECT_EQ(world.GetScene().FindObjectOfType<DemoAdsPump>(), nullptr);
    // The ad outlives its SDK here; both its pending load and these new calls must come to
    // nothing.
    kept->LoadAd({});
    kept->Show();
    world.StepSeconds(1);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(kept->IsLoaded());
}

TEST_F(DemoAdsSdkTest, CallbacksContinueAfterASceneLoad) {
    auto video = sdk->CreateRewardedAd("video");
    record.Watch(*video);
    video->LoadAd({});
    // Replaces the scene while the load is still pending, so the answer has to survive the change.
    world.GetScene().LoadScene([](engine::Scene&) {});
    world.StepSeconds(1);
    EXPECT_EQ(record.Calls, Strings{"loaded"});
}

}  // namespace
