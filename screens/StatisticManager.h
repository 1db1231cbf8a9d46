#pragma once
// The statistics list: one row per difficulty of the presets, with the figures the game
// recorded for it, rebuilt on every visit.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/Wired.h"

namespace UITemplate {

// What the scene builds for a StatisticManager and binds to it.
struct StatisticManagerParts {
    engine::Ref<engine::Transform> _statistics;
};

class StatisticManager : public engine::Component, public engine::Wired<StatisticManagerParts> {
public:
    engine::Prefab RowTemplate;  // carries a StatisticController

    // Builds the rows.
    void OnEnable() override;
    // Removes the rows.
    void OnDisable() override;
};

}  // namespace UITemplate
