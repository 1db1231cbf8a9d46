#pragma once
// A full-screen ad shown between screens. Loaded once, shown once; the SDK raises its events
// on the main loop.

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdsTypes.h"

namespace ads {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    // Shows a loaded ad; without one, OnAdFailedToShow follows.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    virtual const std::string& AdUnitId() const = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const AdError&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdClosed;
    engine::Event<> OnAdLeavingApplication;
    engine::Event<const AdError&> OnAdFailedToShow;
};

}  // namespace ads
