/*
 * Checks the ad service against a fake ads SDK inside a headless world. A test usually stores
 * preferences first, starts the service on a scene object, raises SDK events by hand through the
 * fake, and then compares the fake's journal and counters, the captured log and the completions
 * the fixture heard. Nothing loads or closes by itself, so the order of those calls is the
 * scenario. Parameterised suites cover the stored ads-removed switch, the log line of the SDK
 * callbacks and the stored consent answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connections.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdManager.h"
#include "services/SoundManager.h"
#include "tests/support/TestWorld.h"

using namespace UITemplate;
using testing_support::FakeAdsSdk;
using Strings = std::vector<std::string>;
using Completion = std::pair<AdLocation, bool>;

namespace {

constexpr const char* KEY = "EM_REMOVE_ADS";

// Listens to the service's static signals from before the service exists, so that a raise during
// start-up would be recorded too. Tests that expect silence can therefore rely on `completions`
// being empty.
class AdManagerTest : public testing::Test {
protected:
    AdManagerTest() {
        heard += AdManager::NonSkippableAdCompleted.Connect([this](AdLocation where, bool ok) {
            completions.emplace_back(where, ok);
            // Runs inside the raise, after the completion is recorded, so a test can look at the
            // state of the SDK at that very moment and not only after the whole callback chain has
            // ended.
            if (onCompleted) onCompleted(ok);
        });
        heard += AdManager::AdsRemoved.Connect([this] { ++adsRemoved; });
    }

    // Starts the service as the game does: a component created on a scene object.
    AdManager* Start(const char* name = "Services") {
        engine::GameObject* go = engine::GameObject::Create(name);
        AdManager* manager = go->AddComponent<AdManager>();
        // The service is given one frame before the caller looks at it. Preferences that start-up
        // should see must be stored before this helper is called.
        world.Step(1);
        return manager;
    }

    FakeAdsSdk& Sdk() { return world.Ads(); }
    // Compares whole lines, unlike LogCapture::Count, which also counts lines that merely contain
    // the text. A longer message with the same beginning is not counted here.
    int LinesEqualTo(const std::string& text) {
        int n = 0;
        for (const auto& line : world.Log().Lines()) {
            if (line.Text == text) ++n;
        }
        return n;
    }

    testing_support::TestWorld world;
    std::vector<Completion> completions;
    std::function<void(bool)> onCompleted;
    // Declared after the members the handlers write to, so it is destroyed before them, and before
    // the world. Moving it above them would reverse that order.
    engine::Connections heard;
    int adsRemoved = 0;
};

// ---- the ads-removed switch ----

struct FlagCase {
    const char* Name;
    std::function<void(engine::PlayerPrefs&)> Store;
    // What IsAdRemoved must answer once Store has run.
    bool Removed;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.Name; }

class AdsRemovedFlag : public AdManagerTest, public testing::WithParamInterface<FlagCase> {};

// No service is started: the answer comes from the stored value alone, through a static call. Only
// the integer -1 counts, so the text "-1" reads as not removed, just like an absent key.
TEST_P(AdsRemovedFlag, OnlyMinusOneMeansRemoved) {
    GetParam().Store(world.Prefs());
    EXPECT_EQ(AdManager::IsAdRemoved(), GetParam().Removed);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, AdsRemovedFlag,
    testing::Values(FlagCase{"Absent", [](auto&) {}, false},
                    FlagCase{"MinusOne", [](auto& p) { p.SetInt(KEY, -1); }, true},
                    FlagCase{"Zero", [](auto& p) { p.SetInt(KEY, 0); }, false},
                    FlagCase{"One", [](auto& p) { p.SetInt(KEY, 1); }, false},
                    FlagCase{"Two", [](auto& p) { p.SetInt(KEY, 2); }, false},
                    FlagCase{"AString", [](auto& p) { p.SetString(KEY, "-1"); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- start-up ----

TEST_F(AdManagerTest, StartsTheSdkThenBannerThenVideoInOrder) {
    AdManager* manager = Start();
    EXPECT_EQ(AdManager::Instance(), manager);
    const AdUnitIds ids = AdManager::UnitIds();
    EXPECT_EQ(ids.Banner, "ghost-pairs/banner") << "read from the assets";
    // Compares the whole journal, so an additional SDK call fails the test as much as a missing or
    // misplaced one. The banner is shown straight after its load is requested, without waiting for
    // the load to finish, and consent is requested last.
    EXPECT_EQ(Sdk().Journal(),
              (Strings{"initialize", "configure", "create interstitial " + ids.Interstitial,
                       "create banner " + ids.Banner, "load " + ids.Banner, "show " + ids.Banner,
                       "create rewarded " + ids.NonSkippable, "load " + ids.NonSkippable,
                       "request consent"}));
    EXPECT_EQ(Sdk().Configuration,
              (ads::RequestConfiguration{ads::TagForChildDirectedTreatment::True,
                                         ads::MaxAdContentRating::G}));
    EXPECT_EQ(Sdk().Banner()->Position, ads::AdPosition::Bottom);
    EXPECT_EQ(Sdk().Banner()->Size, ads::AdSize::Banner);
    ASSERT_TRUE(Sdk().Completion);
    Sdk().Completion(ads::InitializationStatus{true});  // ignored, harmless
    EXPECT_EQ(Sdk().Interstitial()->LoadRequests, 0) << "the interstitial waits to be asked for";
}

TEST_F(AdManagerTest, ASecondServiceRemovesOnlyItsComponentAndDoesNotStartAgain) {
    AdManager* first = Start("First");
    // The journal length is the baseline: a second service that made even one SDK call would
    // lengthen it.
    const size_t before = Sdk().Journal().size();
    AdManager* second = Start("Second");
    world.Step(1);
    EXPECT_EQ(AdManager::Instance(), first);
    // The second object is looked up again by path, and the returned component pointer is left
    // alone, because by now that component has been removed and the pointer must not be followed.
    engine::GameObject* secondObject = world.GetScene().FindByPath("Second");
    ASSERT_NE(secondObject, nullptr) << "the object stays";
    EXPECT_EQ(secondObject->GetComponent<AdManager>(), nullptr);
    (void)second;
    EXPECT_EQ(Sdk().InitializeCalls, 1);
    EXPECT_EQ(Sdk().Journal().size(), before);
    EXPECT_EQ(Sdk().Rewardeds.size(), 1u);
}

TEST_F(AdManagerTest, AServiceStartedAfterTheLiveOneWentStartsAgain) {
    Start("First");
    engine::Destroy(world.GetScene().FindByPath("First"));
    // The destroyed service is checked after a frame has run. By then the instance is cleared and
    // the banner has been destroyed once.
    world.Step(1);
    EXPECT_EQ(AdManager::Instance(), nullptr);
    EXPECT_EQ(Sdk().Banner()->DestroyCalls, 1);
    AdManager* next = Start("Next");
    EXPECT_EQ(AdManager::Instance(), next);
    // The counters belong to the fake, which outlives both services, so they add up: one
    // initialization and one banner from "First", and one of each from "Next".
    EXPECT_EQ(Sdk().InitializeCalls, 2);
    EXPECT_EQ(Sdk().Banners.size(), 2u);
}

// ---- ads removed ----

TEST_F(AdManagerTest, RemovedAdsRefuseBannerAndInterstitialButNotTheVideo) {
    // Stored before Start, so the refusal of the banner during start-up is covered as well; it
    // accounts for the single log line expected below.
    world.Prefs().SetInt(KEY, -1);
    Start();
    const AdUnitIds ids = AdManager::UnitIds();
    EXPECT_EQ(Sdk().Banner()->LoadRequests, 0);
    EXPECT_EQ(Sdk().Banner()->ShowCalls, 0);
    EXPECT_EQ(LinesEqualTo("ShowBannerAd FAILED: Ads were removed."), 1);

    AdManager::LoadBannerAd();
    AdManager::LoadInterstitialAd();
    EXPECT_EQ(Sdk().Banner()->LoadRequests, 0);
    EXPECT_EQ(Sdk().Interstitial()->LoadRequests, 0);

    // The flag is set directly because LoadInterstitialAd was refused above and no load is
    // pending. With the ad ready, the refusal can only come from the removed switch, which the log
    // line confirms.
    Sdk().Interstitial()->Loaded = true;  // even a loaded one is refused
    AdManager::ShowInterstitialAd(AdLocation::GamePlay);
    EXPECT_EQ(LinesEqualTo("ShowInterstitialAd FAILED: Ads were removed."), 1);
    EXPECT_EQ(Sdk().Interstitial()->ShowCalls, 0);

    // The switch does not cover the video: start-up has already asked for it once, and it can
    // still become ready and be shown.
    EXPECT_EQ(Sdk().Rewarded()->LoadRequests, 1);
    Sdk().Rewarded()->CompleteLoad();
    EXPECT_TRUE(AdManager::IsNonSkippableAdReady());
    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    EXPECT_EQ(Sdk().Rewarded()->ShowCalls, 1);
}

TEST_F(AdManagerTest, RemoveAdsDestroysTheBannerAndResetDoesNotBringItBack) {
    Start();
    AdManager::RemoveAds();
    EXPECT_EQ(LinesEqualTo("******* REMOVING ADS... *******"), 1);
    EXPECT_EQ(Sdk().Banner()->DestroyCalls, 1);
    EXPECT_EQ(adsRemoved, 1);
    EXPECT_TRUE(AdManager::IsAdRemoved());
    {
        // A second store opened on the same file sees only what was written to disk, so this
        // proves that the value was saved at once and not just held in memory. The block ends its
        // life before the next change is made.
        engine::PlayerPrefs stored(world.Prefs().FilePath());  // what the next start reads
        EXPECT_EQ(stored.GetInt(KEY), -1);
    }

    AdManager::ResetRemoveAds();
    EXPECT_EQ(LinesEqualTo("******* RESET REMOVE ADS STATUS... *******"), 1);
    EXPECT_FALSE(AdManager::IsAdRemoved());
    {
        engine::PlayerPrefs stored(world.Prefs().FilePath());
        // Reset stores 1 and does not delete the key. Any value but -1 reads as not removed, so
        // the switch is off again.
        EXPECT_EQ(stored.GetInt(KEY), 1);
    }
    EXPECT_EQ(adsRemoved, 1) << "reset raises nothing";
    world.Step(5);
    EXPECT_EQ(Sdk().Banners.size(), 1u) << "no new banner before the next start";
    // The one load is that of start-up; the reset has not added another.
    EXPECT_EQ(Sdk().Banner()->LoadRequests, 1);
}

// ---- interstitial ----

TEST_F(AdManagerTest, InterstitialShowsOnlyOnceLoaded) {
    Start();
    // Start-up creates the interstitial but does not load it, so a first show attempt is refused
    // with a log line and never reaches the SDK.
    EXPECT_FALSE(AdManager::IsInterstitialAdReady());
    AdManager::ShowInterstitialAd(AdLocation::Default);
    EXPECT_EQ(LinesEqualTo("ShowInterstitialAd FAILED: Interstitial ad is not loaded."), 1);
    EXPECT_EQ(Sdk().Interstitial()->ShowCalls, 0);

    AdManager::LoadInterstitialAd();
    EXPECT_EQ(Sdk().Interstitial()->LoadRequests, 1);
    Sdk().Interstitial()->CompleteLoad();
    EXPECT_TRUE(AdManager::IsInterstitialAdReady());
    AdManager::ShowInterstitialAd(AdLocation::Default);
    EXPECT_EQ(Sdk().Interstitial()->ShowCalls, 1);
}

TEST_F(AdManagerTest, InterstitialMutesTheGameWhileItIsOpen) {
    std::vector<bool> mutes;
    // The connection is held in a named local for the length of the test, and declared after
    // `mutes`, which its handler writes to, so it is destroyed first.
    const engine::Connection muting =
        UITemplate::SoundManager::OnMuteAction.Connect([&mutes](bool m) { mutes.push_back(m); });
    Start();
    Sdk().Interstitial()->Open();
    EXPECT_EQ(mutes, std::vector<bool>{true});
    Sdk().Interstitial()->Close();
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));
}

// ---- the video ----

TEST_F(AdManagerTest, VideoShownBeforeItLoadedDoesNothing) {
    Start();
    // Both lengths are taken after start-up. Unlike the interstitial, a video that is not ready is
    // refused without a log line, so equal lengths mean that neither the log nor the SDK heard of
    // the attempt.
    const size_t lines = world.Log().Lines().size();
    const size_t journal = Sdk().Journal().size();
    EXPECT_FALSE(AdManager::IsNonSkippableAdReady());
    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    world.Step(2);
    EXPECT_EQ(Sdk().Rewarded()->ShowCalls, 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(world.Log().Lines().size(), lines);
    EXPECT_EQ(Sdk().Journal().size(), journal);
}

TEST_F(AdManagerTest, VideoWatchedToTheEndCompletesTwiceWithTheNextLoadAlreadyAsked) {
    Start();
    Sdk().Rewarded()->CompleteLoad();
    AdManager::ShowNonSkippableAd(AdLocation::GamePlay);
    EXPECT_EQ(Sdk().Rewarded()->ShowCalls, 1);

    std::vector<std::pair<size_t, int>> seenAtRaise;  // videos created, loads of the newest
    onCompleted = [&](bool) {
        // Records, for each raise, how many videos exist and how often the newest was asked to
        // load. The expected {1, 1} then {2, 1} means that the reward is raised with the old video
        // still current, and the close with its replacement already requested.
        seenAtRaise.emplace_back(Sdk().Rewardeds.size(), Sdk().Rewarded()->LoadRequests);
    };
    Sdk().Rewarded()->WatchToEnd();
    // One viewing raises true for the reward and then false for the close, so a listener must not
    // take the later false as a cancelled reward. Both carry AdLocation::Default, although the
    // video was shown for GamePlay.
    EXPECT_EQ(completions,
              (std::vector<Completion>{{AdLocation::Default, true}, {AdLocation::Default, false}}));
    EXPECT_EQ(seenAtRaise, (std::vector<std::pair<size_t, int>>{{1, 1}, {2, 1}}))
        << "the new video is created and asked for before the closing raise";
    EXPECT_EQ(LinesEqualTo("NonSkippable Video finished"), 1);

    // The fresh video is wired like the first one.
    EXPECT_FALSE(AdManager::IsNonSkippableAdReady());
    Sdk().Rewarded()->CompleteLoad();
    // Two lines in all: one from the first video's load and one from the replacement's, which
    // shows that the new object's callbacks are connected too.
    EXPECT_EQ(LinesEqualTo("NonSkippable Video loaded"), 2);
    EXPECT_TRUE(AdManager::IsNonSkippableAdReady());
}

TEST_F(AdManagerTest, VideoClosedEarlyCompletesOnceUnrewarded) {
    Start();
    Sdk().Rewarded()->CompleteLoad();
    AdManager::ShowNonSkippableAd(AdLocation::Default);
    // Opening and closing without a reward in between leaves only the closing raise, with false.
    // The replacement video is still created, so the next viewing does not depend on the reward.
    Sdk().Rewarded()->Open();
    Sdk().Rewarded()->Close();
    EXPECT_EQ(completions, (std::vector<Completion>{{AdLocation::Default, false}}));
    EXPECT_EQ(Sdk().Rewardeds.size(), 2u);
}

TEST_F(AdManagerTest, RewardedAliases) {
    Start();
    Sdk().Rewarded()->CompleteLoad();
    EXPECT_TRUE(AdManager::IsRewardedAdReady());
    AdManager::ShowRewardedAd(AdLocation::GamePlay);  // a fresh load, nothing shown
    EXPECT_EQ(Sdk().Rewardeds.size(), 2u);
    EXPECT_EQ(Sdk().Rewardeds[0]->ShowCalls, 0);
    EXPECT_FALSE(AdManager::IsRewardedAdReady());
    AdManager::LoadRewardedAd();
    // The three videos come from start-up, ShowRewardedAd and LoadRewardedAd. A request makes a
    // new object even though the previous one has not finished loading, and the newest has been
    // asked to load once.
    EXPECT_EQ(Sdk().Rewardeds.size(), 3u);
    EXPECT_EQ(Sdk().Rewarded()->LoadRequests, 1);
}

// ---- what each SDK callback does ----

struct CallbackCase {
    const char* Name;
    std::function<void(FakeAdsSdk&)> Raise;
    // Null also marks the one case in which the banner is shown again, and the test below relies
    // on that for its show count.
    const char* Line;  // the log line it writes, or null
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.Name; }

class AdCallbacks : public AdManagerTest, public testing::WithParamInterface<CallbackCase> {};

TEST_P(AdCallbacks, WriteTheirLine) {
    Start();
    const int showsBefore = Sdk().Banner()->ShowCalls;
    // Start-up lines are dropped, so the size check below counts only what the callback writes.
    world.Log().Clear();
    GetParam().Raise(Sdk());
    if (GetParam().Line) {
        EXPECT_EQ(LinesEqualTo(GetParam().Line), 1) << world.Log().All();
        EXPECT_EQ(world.Log().Lines().size(), 1u) << world.Log().All();
    }
    // No callback retries a load or shows anything but the banner.
    EXPECT_EQ(Sdk().Banner()->LoadRequests, 1);
    EXPECT_EQ(Sdk().Rewarded()->LoadRequests, 1);
    EXPECT_EQ(Sdk().Rewardeds.size(), 1u);
    EXPECT_EQ(Sdk().Interstitial()->LoadRequests, 0);
    // A case with a line expects no further banner show; the case without one, a finished banner
    // load, expects exactly one more.
    EXPECT_EQ(Sdk().Banner()->ShowCalls, showsBefore + (GetParam().Line ? 0 : 1));
    EXPECT_TRUE(completions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdCallbacks,
    testing::Values(
        CallbackCase{"BannerFailed", [](auto& s) { s.Banner()->FailLoad(); }, "banner failed"},
        CallbackCase{"BannerLoadedShowsIt", [](auto& s) { s.Banner()->CompleteLoad(); }, nullptr},
        CallbackCase{"BannerOpened", [](auto& s) { s.Banner()->Open(); }, "banner opened"},
        CallbackCase{"BannerClicked", [](auto& s) { s.Banner()->LeaveApplication(); },
                     "banner clicked"},
        CallbackCase{"InterstitialFailed", [](auto& s) { s.Interstitial()->FailLoad(); },
                     "Interstitial failed"},
        CallbackCase{"InterstitialLoaded", [](auto& s) { s.Interstitial()->CompleteLoad(); },
                     "Interstitial loaded"},
        CallbackCase{"InterstitialOpened", [](auto& s) { s.Interstitial()->Open(); },
                     "Interstitial opened"},
        CallbackCase{"InterstitialClosed", [](auto& s) { s.Interstitial()->Close(); },
                     "Interstitial closed"},
        CallbackCase{"InterstitialClicked", [](auto& s) { s.Interstitial()->LeaveApplication(); },
                     "Interstitial clicked"},
        CallbackCase{"VideoFailedToLoad", [](auto& s) { s.Rewarded()->FailLoad(); },
                     "NonSkippable Video failed to load"},
        CallbackCase{"VideoLoaded", [](auto& s) { s.Rewarded()->CompleteLoad(); },
                     "NonSkippable Video loaded"},
        CallbackCase{"VideoOpened", [](auto& s) { s.Rewarded()->Open(); },
                     "NonSkippable Video opened"},
        CallbackCase{"VideoFailedToShow", [](auto& s) { s.Rewarded()->FailShow(); },
                     "NonSkippable Video failed to show"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// ---- consent to personalised ads ----

struct ConsentCase {
    const char* Name;
    std::optional<int> Stored;  // under "result_gdpr_sdk" before the start; none: never asked
    // Whether start-up must request consent from the SDK.
    bool Asked;
    bool NonPersonalized;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.Name; }

class ConsentAtStart : public AdManagerTest, public testing::WithParamInterface<ConsentCase> {};

// The two expectations follow different rules: the question depends on whether any value is
// stored, personalisation on the value being 1. A stored 2 is therefore not asked about again, yet
// its ads stay non-personalised.
TEST_P(ConsentAtStart, IsAskedUntilAnsweredAndAdsArePersonalisedOnlyAfterAYes) {
    if (GetParam().Stored) world.Prefs().SetInt("result_gdpr_sdk", *GetParam().Stored);
    Start();
    EXPECT_EQ(Sdk().ConsentRequests, GetParam().Asked ? 1 : 0);
    ASSERT_NE(Sdk().Banner(), nullptr);
    EXPECT_EQ(Sdk().Banner()->LastRequest.NonPersonalized, GetParam().NonPersonalized);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsentAtStart,
                         testing::Values(ConsentCase{"NeverAsked", std::nullopt, true, true},
                                         ConsentCase{"SaidYes", 1, false, false},
                                         ConsentCase{"SaidNo", 0, false, true},
                                         ConsentCase{"ForeignValue", 2, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdManagerTest, TheAnswerToTheConsentQuestionAsksForTheBannerAgainWithIt) {
    Start();
    ASSERT_TRUE(Sdk().ConsentAnswered);
    // Start-up has already loaded the banner without an answer, so the count is taken here and the
    // reload is measured as one more.
    const int loads = Sdk().Banner()->LoadRequests;
    // The SDK stores the answer, then tells the game.
    world.Prefs().SetInt("result_gdpr_sdk", 1);
    Sdk().ConsentAnswered(true);
    EXPECT_EQ(Sdk().Banner()->LoadRequests, loads + 1);
    EXPECT_FALSE(Sdk().Banner()->LastRequest.NonPersonalized);
}

}  // namespace
