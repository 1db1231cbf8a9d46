#include "services/ads/DemoAdsPump.h"

#include "services/ads/DemoAdsSdk.h"

namespace ads {

void DemoAdsPump::Update() {
    if (_sdk) _sdk->Tick();
}

}  // namespace ads
