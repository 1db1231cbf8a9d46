#pragma once
// The game's single advertising service: a banner at the bottom of the screen, an interstitial,
// and the rewarded "non-skippable" video the player watches for a look at the whole board. It
// keeps the ads-removed switch, requests child-directed, general-audience ads only, reloads the
// video after every close and announces each video's end by a static event.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/AdLocation.h"
#include "services/AdUnitIds.h"
#include "services/ads/AdsSdk.h"

namespace UITemplate {

class AdManager : public engine::Component {
public:
    static constexpr const char* AD_REMOVE_STATUS_PPKEY = "EM_REMOVE_ADS";
    static constexpr int AD_ENABLED = 1;
    static constexpr int AD_DISABLED = -1;

    // The live service, or null.
    static AdManager* Instance() { return _instance.Get(); }

    // Declared for interstitial and rewarded callers; this service never raises them.
    static inline engine::OwnedEvent<AdManager, AdLocation> InterstitialAdCompleted;
    static inline engine::OwnedEvent<AdManager, AdLocation, bool> RewardedAdCompleted;
    // A video earned its reward (rewarded true) or was closed (rewarded false); a video watched
    // to the end raises both, in that order. The location is always Default.
    static inline engine::OwnedEvent<AdManager, AdLocation, bool> NonSkippableAdCompleted;
    static inline engine::OwnedEvent<AdManager> AdsRemoved;

    // ---- the ads-removed switch ----
    static bool IsAdRemoved();
    static void RemoveAds();
    // Stores "enabled" again; the banner comes back only at the next start of the game.
    static void ResetRemoveAds();

    // ---- banner ----
    static void LoadBannerAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void DestroyBannerAd();
    static bool IsShowingBannerAd() { return true; }

    // ---- interstitial ----
    static void LoadInterstitialAd();
    static bool IsInterstitialAdReady();
    static void ShowInterstitialAd(AdLocation location);

    // ---- non-skippable video (also offered under the rewarded names) ----
    static void LoadNonSkippableAd();
    static bool IsNonSkippableAdReady();
    static void ShowNonSkippableAd(AdLocation location);
    static void LoadRewardedAd() { LoadNonSkippableAd(); }
    static bool IsRewardedAdReady() { return IsNonSkippableAdReady(); }
    // Starts a new load of the video and shows nothing.
    static void ShowRewardedAd(AdLocation location);

    // The units in use (read from the assets when the service starts).
    static const AdUnitIds& UnitIds() { return _unitIds; }

    // Created: the first live one becomes Instance and starts the SDK; a later one removes
    // itself (the component only).
    void Awake() override;
    // The live service lets go of its ad objects, so a new one starts cleanly.
    void OnDestroy() override;

private:
    void Init();

    static void BannerViewOnAdFailedToLoad(const ads::AdError& error);
    static void BannerViewOnAdLoaded();
    static void BannerViewOnAdOpening();
    static void BannerViewOnAdLeavingApplication();
    static void InterstitialOnAdFailedToLoad(const ads::AdError& error);
    static void InterstitialOnAdLoaded();
    static void InterstitialOnAdClosed();
    static void InterstitialOnAdOpening();
    static void InterstitialOnAdLeavingApplication();
    static void NonSkippableAdOnAdFailedToLoad(const ads::AdError& error);
    static void NonSkippableAdOnAdLoaded();
    static void NonSkippableAdOnAdOpening();
    static void NonSkippableAdOnUserEarnedReward(const ads::Reward& reward);
    static void NonSkippableAdOnAdFailedToShow(const ads::AdError& error);
    static void NonSkippableAdOnAdClosed();

    static inline engine::Ref<AdManager> _instance;
    static inline std::shared_ptr<ads::InterstitialAd> interstitial;
    static inline std::shared_ptr<ads::BannerView> bannerView;
    static inline std::shared_ptr<ads::RewardedAd> nonSkippableAd;
    static inline AdUnitIds _unitIds = AdUnitIds::Builtin();
};

}  // namespace UITemplate
