#pragma once
// The prize wheel: a spin turns the wheel at a fixed speed for a random time, then eases it
// back onto the lower edge of the 45-degree sector it stopped in and reads that sector's prize.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Wired.h"
#include "engine/ui/Text.h"

namespace UITemplate {

// What the scene builds for a WheelManager and binds to it.
struct WheelManagerParts {
    engine::Ref<engine::Transform> _wheelTransform;
    engine::Vector3 _rotateSpeed{};  // degrees per second about x, y and z
    // Shows the prize once the wheel has settled; none: the prize is only logged.
    engine::Ref<engine::Text> _prizeText;
};

class WheelManager : public engine::Component, public engine::Wired<WheelManagerParts> {
public:
    WheelManager();

    // The prize of each sector, by sector number (sector k spans k*45 up to (k+1)*45 degrees).
    static const std::array<std::int32_t, 8> _sectors;

    // Bound to the spin button; returns at once.
    void Spin();

    // The sector of an angle in degrees, any angle taken into [0, 360).
    static int SectorOf(float degrees);

    // A new visit shows no prize yet.
    void OnEnable() override;

private:
    engine::Routine Rotate();
    engine::Routine Detect();
};

}  // namespace UITemplate
