/*
 * Turns banner calls into posts on the SDK's queue and raises the events when they come back.
 * Being loaded and being shown are separate flags, so LoadAd and Show may come in either order,
 * and Destroy ends both for good.
 */
#include "services/ads/DemoBannerView.h"

namespace ads {

DemoBannerView::DemoBannerView(DemoSdkLink sdk, std::string adUnitId, AdPosition position)
    : _sdk(sdk), _adUnitId(std::move(adUnitId)), _position(position) {}

void DemoBannerView::LoadAd(const AdRequest& request) {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || _destroyed) return;
    _nonPersonalized = request.NonPersonalized;
    sdk->Post(sdk->Settings().LoadLatency, weak_from_this(), [this] { FinishLoad(); });
}

void DemoBannerView::FinishLoad() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || _destroyed) return;
    if (sdk->Settings().FailLoads) {
        OnAdFailedToLoad.Raise(AdError{DEMO_ERROR_NO_FILL, "No demo banner to show"});
        return;
    }
    // Set before the event, so a handler already sees the banner as loaded.
    _loaded = true;
    OnAdLoaded.Raise();
}

void DemoBannerView::Destroy() {
    _destroyed = true;
    _shown = false;
    _loaded = false;
}

void DemoBannerView::Click() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk || !IsVisible()) return;
    auto self = weak_from_this();
    // Posted in the order they should arrive. Each checks _destroyed again, as the first event's
    // handler may destroy the banner.
    sdk->Post(DemoAdsSdk::NEXT_FRAME, self, [this] {
        if (!_destroyed) OnAdOpening.Raise();
    });
    sdk->Post(DemoAdsSdk::NEXT_FRAME, self, [this] {
        if (!_destroyed) OnAdLeavingApplication.Raise();
    });
}

}  // namespace ads
