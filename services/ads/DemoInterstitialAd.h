#pragma once
// The demo SDK's interstitial: loads after the demo latency, opens as a full-screen overlay that
// the player may close at once, and is used up by one show.

#include <memory>
#include <string>

#include "services/ads/DemoAdsSdk.h"
#include "services/ads/DemoFullScreenAd.h"
#include "services/ads/InterstitialAd.h"

namespace ads {

class DemoInterstitialAd : public InterstitialAd,
                           public DemoFullScreenAd,
                           public std::enable_shared_from_this<DemoInterstitialAd> {
public:
    DemoInterstitialAd(DemoSdkLink sdk, std::string adUnitId);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Destroy() override;
    bool IsLoaded() const override { return _loaded && !_destroyed; }
    const std::string& AdUnitId() const override { return _adUnitId; }

    FullScreenKind Kind() const override { return FullScreenKind::Interstitial; }
    const std::string& UnitId() const override { return _adUnitId; }
    double Duration() const override { return 0; }
    void Finished() override {}
    void Closed(bool watched) override;

private:
    void FinishLoad();
    void Raise(engine::Event<>& event);

    DemoSdkLink _sdk;
    std::string _adUnitId;
    bool _loaded = false;
    bool _destroyed = false;
};

}  // namespace ads
