#pragma once
// The demo SDK's banner: loads after the demo latency and is drawn by the demo view at the
// bottom of the screen while it is loaded and shown.

#include <memory>
#include <string>

#include "services/ads/BannerView.h"
#include "services/ads/DemoAdsSdk.h"

namespace ads {

class DemoBannerView : public BannerView, public std::enable_shared_from_this<DemoBannerView> {
public:
    DemoBannerView(DemoSdkLink sdk, std::string adUnitId, AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Show() override { _shown = !_destroyed; }
    void Hide() override { _shown = false; }
    void Destroy() override;
    bool IsLoaded() const override { return _loaded && !_destroyed; }
    const std::string& AdUnitId() const override { return _adUnitId; }

    bool IsVisible() const { return _loaded && _shown && !_destroyed; }
    AdPosition Position() const { return _position; }
    // The last request asked for ads that are not personalised.
    bool NonPersonalized() const { return _nonPersonalized; }
    // The player taps the banner: it opens and leads out of the game.
    void Click();

private:
    void FinishLoad();

    DemoSdkLink _sdk;
    std::string _adUnitId;
    AdPosition _position;
    bool _loaded = false;
    bool _shown = false;
    bool _destroyed = false;
    bool _nonPersonalized = false;
};

}  // namespace ads
