#pragma once
// The package list: one row per difficulty of the presets, rebuilt on every visit.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/Wired.h"

namespace UITemplate {

// What the scene builds for a PackagesManager and binds to it.
struct PackagesManagerParts {
    engine::Ref<engine::Transform> _packages;
};

class PackagesManager : public engine::Component, public engine::Wired<PackagesManagerParts> {
public:
    engine::Prefab RowTemplate;  // carries a PackageController

    // Builds the rows.
    void OnEnable() override;
    // Removes them.
    void OnDisable() override;
};

}  // namespace UITemplate
