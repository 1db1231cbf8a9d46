#pragma once
// What the demo SDK needs from an ad it opens over the whole screen (interstitial, rewarded).

#include <string>

#include "services/ads/DemoAdsSdk.h"

namespace ads {

class DemoFullScreenAd {
public:
    virtual ~DemoFullScreenAd() = default;

    virtual FullScreenKind Kind() const = 0;
    virtual const std::string& UnitId() const = 0;
    // Real seconds before the ad counts as watched; 0 when it may be closed at once unwatched.
    virtual double Duration() const = 0;
    // The ad has been on screen for its whole duration.
    virtual void Finished() = 0;
    // The player closed it; `watched` says whether it had finished.
    virtual void Closed(bool watched) = 0;
};

}  // namespace ads
