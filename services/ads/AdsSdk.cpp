/*
 * Holds the process's one SDK in a function-local static, created on first access.
 */
#include "services/ads/AdsSdk.h"

#include "services/ads/DemoAdsSdk.h"

namespace ads {
namespace {
std::unique_ptr<AdsSdk>& Installed() {
    static std::unique_ptr<AdsSdk> sdk;
    return sdk;
}
}  // namespace

AdsSdk& AdsSdk::Current() {
    if (!Installed()) Installed() = std::make_unique<DemoAdsSdk>();
    return *Installed();
}

std::unique_ptr<AdsSdk> AdsSdk::SetCurrent(std::unique_ptr<AdsSdk> sdk) {
    // After the swap the parameter holds the previous SDK, now the caller's to keep or destroy.
    std::swap(Installed(), sdk);
    return sdk;
}

}  // namespace ads
