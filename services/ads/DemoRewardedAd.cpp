/*
 * Carries a rewarded video from load to reward, with its events posted through the SDK. Show hands
 * the ad to the SDK, whose Tick calls Finished when the duration has passed; Closed follows when
 * the player dismisses it. The reward hangs on Finished alone, so closing early grants nothing.
 */
#include "services/ads/DemoRewardedAd.h"

namespace ads {

DemoRewardedAd::DemoRewardedAd(DemoSdkLink sdk, std::string adUnitId)
    : _sdk(sdk), _adUnitId(std::move(adUnitId)) {
    // Copied once, so a later change to the settings does not alter the length of an ad that
    // already exists.
    if (DemoAdsSdk* s = _sdk.Get()) _duration = s->Settings().RewardedDuration;
}

void DemoRewardedAd::LoadAd(const AdRequest&) {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk) return;
    sdk->Post(sdk->Settings().LoadLatency, weak_from_this(), [this] { FinishLoad(); });
}

void DemoRewardedAd::FinishLoad() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk) return;
    if (sdk->Settings().FailLoads) {
        OnAdFailedToLoad.Raise(AdError{DEMO_ERROR_NO_FILL, "No demo video to show"});
        return;
    }
    _loaded = true;
    OnAdLoaded.Raise();
}

void DemoRewardedAd::Show() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk) return;
    if (!_loaded) return FailShow(DEMO_ERROR_NOT_READY, "The video is not loaded");
    if (!sdk->OpenFullScreen(shared_from_this())) {
        return FailShow(DEMO_ERROR_ALREADY_SHOWING, "Another ad is on screen");
    }
    _loaded = false;  // one load serves one show
    sdk->Post(DemoAdsSdk::NEXT_FRAME, weak_from_this(), [this] { OnAdOpening.Raise(); });
}

void DemoRewardedAd::FailShow(int code, const char* message) {
    if (DemoAdsSdk* sdk = _sdk.Get()) {
        sdk->Post(DemoAdsSdk::NEXT_FRAME, weak_from_this(), [this, code, message] {
            OnAdFailedToShow.Raise(AdError{code, message});
        });
    }
}

void DemoRewardedAd::Finished() {
    DemoAdsSdk* sdk = _sdk.Get();
    if (!sdk) return;
    // The reward is copied into the callback when the video ends. It is queued before the player's
    // close can be, so it also arrives before OnAdClosed.
    sdk->Post(DemoAdsSdk::NEXT_FRAME, weak_from_this(),
              [this, reward = sdk->Settings().RewardGranted] { OnUserEarnedReward.Raise(reward); });
}

void DemoRewardedAd::Closed(bool) {
    if (DemoAdsSdk* sdk = _sdk.Get()) {
        sdk->Post(DemoAdsSdk::NEXT_FRAME, weak_from_this(), [this] { OnAdClosed.Raise(); });
    }
}

}  // namespace ads
