#include "services/ads/DemoAdsPump.h"

#include "engine/core/Time.h"
#include "services/ads/DemoAdsSdk.h"

namespace ads {

void DemoAdsPump::Update() {
    if (_sdk) _sdk->Tick();
    // Tick may have replaced the SDK, which detaches this pump.
    if (_sdk) engine::Time::RequestFrameWithin(_sdk->SecondsUntilNextTick());
}

}  // namespace ads
