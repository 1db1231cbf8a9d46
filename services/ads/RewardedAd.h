#pragma once
// A full-screen video that grants a reward when watched to the end. One object serves one
// load and one show; the SDK raises its events on the main loop.

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdsTypes.h"

namespace ads {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    // Shows a loaded ad; without one, OnAdFailedToShow follows.
    virtual void Show() = 0;
    virtual bool IsLoaded() const = 0;
    virtual const std::string& AdUnitId() const = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const AdError&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<const AdError&> OnAdFailedToShow;
    // Raised before OnAdClosed when the video ran to its end.
    engine::Event<const Reward&> OnUserEarnedReward;
    engine::Event<> OnAdClosed;
};

}  // namespace ads
