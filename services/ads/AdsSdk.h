#pragma once
// The ads SDK as the game sees it: initialisation, the request configuration and factories for
// the three ad kinds. Every callback of the SDK and of its ad objects arrives on the main loop,
// never inside the call that caused it. One SDK is current for the process: the desktop demo in
// the app, a controllable double in tests.

#include <functional>
#include <memory>
#include <string>

#include "services/ads/AdsTypes.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"

namespace ads {

class AdsSdk {
public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    virtual ~AdsSdk() = default;

    virtual void Initialize(InitializationCallback completion) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;

    // Asks the player for consent to personalised ads, as a consent SDK does at first start;
    // `answered` runs on the main loop once the answer is stored under the consent key. An SDK
    // that asks nothing never calls it.
    using ConsentCallback = std::function<void(bool personalised)>;
    virtual void RequestConsent(ConsentCallback answered) { (void)answered; }

    // The SDK the game talks to. Without one installed, a demo SDK with default settings is
    // installed on first use.
    static AdsSdk& Current();
    // Installs `sdk` and returns the one it replaces (empty when there was none).
    static std::unique_ptr<AdsSdk> SetCurrent(std::unique_ptr<AdsSdk> sdk);
};

}  // namespace ads
