#pragma once
// The package list: one row per difficulty of the presets, rebuilt on every visit.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace UITemplate {

class PackagesManager : public engine::Component {
public:
    engine::Prefab RowTemplate;  // carries a PackageController
    engine::Ref<engine::Transform> _packages;

    // Builds the rows.
    void OnEnable() override;
    // Removes them.
    void OnDisable() override;
};

}  // namespace UITemplate
