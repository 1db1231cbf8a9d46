#pragma once
// The statistics list: one row per difficulty of the presets, with the figures the game
// recorded for it, rebuilt on every visit.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace UITemplate {

class StatisticManager : public engine::Component {
public:
    engine::Prefab RowTemplate;  // carries a StatisticController
    engine::Ref<engine::Transform> _statistics;

    // Builds the rows.
    void OnEnable() override;
    // Removes the rows.
    void OnDisable() override;
};

}  // namespace UITemplate
