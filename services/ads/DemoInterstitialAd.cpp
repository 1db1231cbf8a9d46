/*
 * Carries an interstitial from load to show to close, with its events posted through the SDK. A
 * successful load sets _loaded, a successful Show spends it, and the SDK calls Closed when the
 * player dismisses the overlay. Destroy is final: later loads and shows are ignored.
 */
#include "services/ads/DemoInterstitialAd.h"

namespace ads {

DemoInterstitialAd::DemoInterstitialAd(DemoSdkLink sdk, std::string adUnitId)
    : _sdk(sdk), _adUnitId(std::move(adUnitId)) {}

void DemoInterstitialAd::LoadAd(const AdRequest&) {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || _destroyed) return;
    sdk->Post(sdk->Settings().LoadLatency, weak_from_this(), [this] { FinishLoad(); });
}

void DemoInterstitialAd::FinishLoad() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || _destroyed) return;
    if (sdk->Settings().FailLoads) {
        OnAdFailedToLoad.Raise(AdError{DEMO_ERROR_NO_FILL, "No demo interstitial to show"});
        return;
    }
    _loaded = true;
    OnAdLoaded.Raise();
}

void DemoInterstitialAd::Show() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || _destroyed) return;
    auto self = weak_from_this();
    if (!_loaded) {
        sdk->Post(DemoAdsSdk::NEXT_FRAME, self, [this] {
            OnAdFailedToShow.Raise(AdError{DEMO_ERROR_NOT_READY, "The interstitial is not loaded"});
        });
        return;
    }
    // The SDK takes shared ownership while the ad is open. If it refuses, _loaded stays set, so
    // Show can be tried again without another load.
    if (!sdk->OpenFullScreen(shared_from_this())) {
        sdk->Post(DemoAdsSdk::NEXT_FRAME, self, [this] {
            OnAdFailedToShow.Raise(AdError{DEMO_ERROR_ALREADY_SHOWING, "Another ad is on screen"});
        });
        return;
    }
    _loaded = false;  // one load serves one show
    sdk->Post(DemoAdsSdk::NEXT_FRAME, self, [this] { Raise(OnAdOpening); });
}

void DemoInterstitialAd::Closed(bool) {
    if (DemoAdsSdk* sdk = _sdk.Get()) {
        sdk->Post(DemoAdsSdk::NEXT_FRAME, weak_from_this(), [this] { Raise(OnAdClosed); });
    }
}

void DemoInterstitialAd::Destroy() {
    _destroyed = true;
    _loaded = false;
}

// Checked at delivery, not at posting, so a Destroy made in between still silences the opening and
// closed events.
void DemoInterstitialAd::Raise(engine::Event<>& event) {
    if (!_destroyed) event.Raise();
}

}  // namespace ads
