#pragma once
// A banner ad kept on screen at a fixed position. The SDK raises its events on the main loop.

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdsTypes.h"

namespace ads {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    // Shows the banner once it is loaded (a shown banner appears as soon as a load completes).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner for good; later calls do nothing and no event is raised any more.
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    virtual const std::string& AdUnitId() const = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const AdError&> OnAdFailedToLoad;
    // The player opened the ad (an overlay or a page over the game).
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdClosed;
    // The player followed the ad out of the game.
    engine::Event<> OnAdLeavingApplication;
};

}  // namespace ads
