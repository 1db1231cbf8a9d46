/*
 * Builds a row for each entry of the presets' Difficulties, in their order, and clears the rows
 * through DestroyListItems when the panel is disabled. Without presets or a container nothing is
 * built.
 */
#include "screens/PackagesManager.h"

#include <stdexcept>

#include "gameplay/GamePresets.h"
#include "screens/ListTeardown.h"
#include "screens/PackageController.h"

namespace UITemplate {

void PackagesManager::OnEnable() {
    if (!GamePresets::Instance || !_packages) return;
    for (const LevelDifficulty& difficulty : GamePresets::Instance->Difficulties) {
        engine::GameObject* row = RowTemplate.Instantiate(_packages.Get());
        auto* controller = row ? row->GetComponent<PackageController>() : nullptr;
        if (!controller)
            throw std::logic_error("the package row template has no PackageController");
        // SetDifficulty ignores both zeros.
        controller->SetDifficulty(difficulty, 0, 0);
    }
}

void PackagesManager::OnDisable() { DestroyListItems(_packages.Get()); }

}  // namespace UITemplate
