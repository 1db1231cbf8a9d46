#pragma once
// Drives the demo ads SDK from the frame loop: once a frame it delivers the SDK's due callbacks,
// so they always arrive on the main loop. The SDK creates it on a root object of its own.

#include "engine/core/Component.h"

namespace ads {

class DemoAdsSdk;

class DemoAdsPump : public engine::Component {
public:
    explicit DemoAdsPump(DemoAdsSdk* sdk) : _sdk(sdk) {}

    // The SDK is going away; nothing is delivered any more.
    void Detach() { _sdk = nullptr; }
    DemoAdsSdk* Sdk() const { return _sdk; }

    // Delivers callbacks and moves the open video on.
    void Update() override;

private:
    DemoAdsSdk* _sdk;
};

}  // namespace ads
