/*
 * Runs three kinds of ad through the ads SDK and keeps a stored switch that turns the banner and
 * the interstitial off. Awake lets one component become the live service, and Init then creates
 * the ad objects, attaches the callbacks and makes the first requests. The other calls are static
 * and work on shared static pointers, so they can be made without holding the component. Results
 * come back through the SDK callbacks, which show the banner, mute the game's sound, reload the
 * video or raise events.
 */
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/GameScores.h"
#include "services/SoundManager.h"

namespace UITemplate {

using engine::Log;

namespace {
// Every request follows the player's consent to personalised ads as it is stored now.
ads::AdRequest Request() {
    ads::AdRequest request;
    request.NonPersonalized = !GameScores::IsPersonalized();
    return request;
}
}  // namespace

// ---- the ads-removed switch ----

bool AdManager::IsAdRemoved() {
    // A missing key reads as enabled, and only the exact stored value -1 counts as removed.
    return engine::PlayerPrefs::Current().GetInt(AD_REMOVE_STATUS_PPKEY, AD_ENABLED) == AD_DISABLED;
}

void AdManager::RemoveAds() {
    Log::Info("******* REMOVING ADS... *******");
    DestroyBannerAd();
    engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
    // Stored and saved before the event is raised, so a listener that asks IsAdRemoved already
    // gets true.
    prefs.SetInt(AD_REMOVE_STATUS_PPKEY, AD_DISABLED);
    prefs.Save();
    AdsRemoved.Raise();
}

void AdManager::ResetRemoveAds() {
    Log::Info("******* RESET REMOVE ADS STATUS... *******");
    engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
    prefs.SetInt(AD_REMOVE_STATUS_PPKEY, AD_ENABLED);
    prefs.Save();
}

// ---- banner ----

void AdManager::LoadBannerAd() {
    // The pointer is null before Init has run and again after OnDestroy, so a call at either time
    // does nothing.
    if (IsAdRemoved() || !bannerView) return;
    bannerView->LoadAd(Request());
}

void AdManager::ShowBannerAd() {
    if (IsAdRemoved()) {
        Log::Info("ShowBannerAd FAILED: Ads were removed.");
        return;
    }
    if (!bannerView) return;
    bannerView->Show();
}

void AdManager::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

void AdManager::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

// ---- interstitial ----

void AdManager::LoadInterstitialAd() {
    if (IsAdRemoved() || !interstitial) return;
    interstitial->LoadAd(Request());
}

bool AdManager::IsInterstitialAdReady() { return interstitial && interstitial->IsLoaded(); }

void AdManager::ShowInterstitialAd(AdLocation) {
    // The switch is tested first, so the log names removal as the reason even when no ad is loaded
    // either. The location argument is not used.
    if (IsAdRemoved()) {
        Log::Info("ShowInterstitialAd FAILED: Ads were removed.");
    } else if (!IsInterstitialAdReady()) {
        Log::Info("ShowInterstitialAd FAILED: Interstitial ad is not loaded.");
    } else {
        interstitial->Show();
    }
}

// ---- non-skippable video ----

void AdManager::LoadNonSkippableAd() {
    // The old object is dropped; anything still pending for it is never raised.
    nonSkippableAd = ads::AdsSdk::Current().CreateRewardedAd(_unitIds.NonSkippable);
    // All handlers are attached before LoadAd, so no result of the request can arrive unheard.
    // They are static functions and need no live component.
    nonSkippableAd->OnAdLoaded.Subscribe(&NonSkippableAdOnAdLoaded);
    nonSkippableAd->OnAdFailedToLoad.Subscribe(&NonSkippableAdOnAdFailedToLoad);
    nonSkippableAd->OnAdOpening.Subscribe(&NonSkippableAdOnAdOpening);
    nonSkippableAd->OnAdFailedToShow.Subscribe(&NonSkippableAdOnAdFailedToShow);
    nonSkippableAd->OnUserEarnedReward.Subscribe(&NonSkippableAdOnUserEarnedReward);
    nonSkippableAd->OnAdClosed.Subscribe(&NonSkippableAdOnAdClosed);
    nonSkippableAd->LoadAd(Request());
}

bool AdManager::IsNonSkippableAdReady() { return nonSkippableAd && nonSkippableAd->IsLoaded(); }

void AdManager::ShowNonSkippableAd(AdLocation) {
    // Does nothing when no video is loaded, and no event follows, so a caller that waits for
    // NonSkippableAdCompleted should ask IsNonSkippableAdReady first. The ads-removed switch is
    // not consulted: the video stays on offer after RemoveAds.
    if (IsNonSkippableAdReady()) nonSkippableAd->Show();
}

void AdManager::ShowRewardedAd(AdLocation) { LoadNonSkippableAd(); }

// ---- lifecycle ----

void AdManager::Awake() {
    // A duplicate leaves before touching the shared state; running Init again would replace the ad
    // objects of the live service.
    if (AdManager* live = Instance(); live && live != this) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    Init();
}

void AdManager::OnDestroy() {
    // A duplicate that removes itself also comes through here, and without this test it would tear
    // down the live service's ads.
    if (Instance() != this) return;
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    // The pointers are static and outlive the component, so they are emptied by hand; the null
    // tests in the other methods rely on this.
    bannerView.reset();
    interstitial.reset();
    nonSkippableAd.reset();
    _instance.Reset();
}

void AdManager::Init() {
    // Read first, because each ad object below is created with its unit id.
    _unitIds = AdUnitIds::Load();
    ads::AdsSdk& sdk = ads::AdsSdk::Current();

    // The status does not matter: requests made before initialisation ends simply wait.
    static const ads::AdsSdk::InitializationCallback onInitialized =
        [](const ads::InitializationStatus&) {};
    sdk.Initialize(onInitialized);

    // Read, changed and written back, so the settings not named here keep their values. This comes
    // before the first load so that every request falls under the child-directed tag and the G
    // rating.
    ads::RequestConfiguration configuration = sdk.GetRequestConfiguration();
    configuration.TagForChildDirected = ads::TagForChildDirectedTreatment::True;
    configuration.MaxRating = ads::MaxAdContentRating::G;
    sdk.SetRequestConfiguration(configuration);

    // Only created and wired here, not loaded: LoadInterstitialAd has to be called before there is
    // anything to show.
    interstitial = sdk.CreateInterstitialAd(_unitIds.Interstitial);
    interstitial->OnAdFailedToLoad.Subscribe(&InterstitialOnAdFailedToLoad);
    interstitial->OnAdLoaded.Subscribe(&InterstitialOnAdLoaded);
    interstitial->OnAdClosed.Subscribe(&InterstitialOnAdClosed);
    interstitial->OnAdOpening.Subscribe(&InterstitialOnAdOpening);
    interstitial->OnAdLeavingApplication.Subscribe(&InterstitialOnAdLeavingApplication);

    bannerView =
        sdk.CreateBannerView(_unitIds.Banner, ads::AdSize::Banner, ads::AdPosition::Bottom);
    bannerView->OnAdFailedToLoad.Subscribe(&BannerViewOnAdFailedToLoad);
    bannerView->OnAdLoaded.Subscribe(&BannerViewOnAdLoaded);
    bannerView->OnAdOpening.Subscribe(&BannerViewOnAdOpening);
    bannerView->OnAdLeavingApplication.Subscribe(&BannerViewOnAdLeavingApplication);

    LoadBannerAd();
    ShowBannerAd();
    LoadNonSkippableAd();
}

// ---- SDK callbacks ----

void AdManager::BannerViewOnAdFailedToLoad(const ads::AdError&) { Log::Info("banner failed"); }
// Goes through ShowBannerAd and not straight to the view, so a banner that arrives after ads were
// removed is not shown.
void AdManager::BannerViewOnAdLoaded() { ShowBannerAd(); }
void AdManager::BannerViewOnAdOpening() { Log::Info("banner opened"); }
void AdManager::BannerViewOnAdLeavingApplication() { Log::Info("banner clicked"); }

void AdManager::InterstitialOnAdFailedToLoad(const ads::AdError&) {
    Log::Info("Interstitial failed");
}
void AdManager::InterstitialOnAdLoaded() { Log::Info("Interstitial loaded"); }
void AdManager::InterstitialOnAdOpening() {
    Log::Info("Interstitial opened");
    // Mutes the game while the ad covers it; InterstitialOnAdClosed is the counterpart that turns
    // the sound back on.
    SoundManager::SetMute(true);
}
void AdManager::InterstitialOnAdClosed() {
    Log::Info("Interstitial closed");
    SoundManager::SetMute(false);
}
void AdManager::InterstitialOnAdLeavingApplication() { Log::Info("Interstitial clicked"); }

void AdManager::NonSkippableAdOnAdFailedToLoad(const ads::AdError&) {
    Log::Info("NonSkippable Video failed to load");
}
void AdManager::NonSkippableAdOnAdLoaded() {
    // Every run loads it; the console hears of it only with --verbose.
    Log::Debug("NonSkippable Video loaded");
}
void AdManager::NonSkippableAdOnAdOpening() { Log::Info("NonSkippable Video opened"); }

void AdManager::NonSkippableAdOnUserEarnedReward(const ads::Reward&) {
    Log::Info("NonSkippable Video finished");
    NonSkippableAdCompleted.Raise(AdLocation::Default, true);
}

void AdManager::NonSkippableAdOnAdFailedToShow(const ads::AdError&) {
    Log::Info("NonSkippable Video failed to show");
}

void AdManager::NonSkippableAdOnAdClosed() {
    // Requests the next video before telling listeners. When they hear of the close, the shared
    // pointer already holds the new object, and readiness describes that one.
    LoadNonSkippableAd();
    NonSkippableAdCompleted.Raise(AdLocation::Default, false);
}

}  // namespace UITemplate
