#pragma once
// The demo SDK's rewarded video: loads after the demo latency, then plays as a full-screen
// overlay with a countdown. Watched to the end it grants the reward; closed early it does not.

#include <memory>
#include <string>

#include "services/ads/DemoAdsSdk.h"
#include "services/ads/DemoFullScreenAd.h"
#include "services/ads/RewardedAd.h"

namespace ads {

class DemoRewardedAd : public RewardedAd,
                       public DemoFullScreenAd,
                       public std::enable_shared_from_this<DemoRewardedAd> {
public:
    DemoRewardedAd(DemoSdkLink sdk, std::string adUnitId);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    bool IsLoaded() const override { return _loaded; }
    const std::string& AdUnitId() const override { return _adUnitId; }

    FullScreenKind Kind() const override { return FullScreenKind::Rewarded; }
    const std::string& UnitId() const override { return _adUnitId; }
    double Duration() const override { return _duration; }
    void Finished() override;
    void Closed(bool watched) override;

private:
    void FinishLoad();
    void FailShow(int code, const char* message);

    DemoSdkLink _sdk;
    std::string _adUnitId;
    double _duration = 0;
    bool _loaded = false;
};

}  // namespace ads
