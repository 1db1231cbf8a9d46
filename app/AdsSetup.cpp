/*
 * Copies the AdsFail option into the demo SDK's settings before that SDK becomes current.
 */
#include "app/AdsSetup.h"

#include <memory>

#include "services/ads/DemoAdsSdk.h"

namespace app {

void InstallAdsSdk(const Options& options) {
    ads::DemoAdsSettings settings;
    settings.FailLoads = options.AdsFail;
    ads::AdsSdk::SetCurrent(std::make_unique<ads::DemoAdsSdk>(settings));
}

}  // namespace app
