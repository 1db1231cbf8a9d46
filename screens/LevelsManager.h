#pragma once
// The level list of the current difficulty: its name and colour in the header and thirty
// numbered cells, rebuilt on every visit.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UITemplate {

// What the scene builds for a LevelsManager and binds to it.
struct LevelsManagerParts {
    engine::Ref<engine::Transform> _levels;
    engine::Ref<engine::Text> _currentDifficultyText;
    engine::Ref<engine::Text> _completedLevelsText;
    engine::Ref<engine::Image> _levelsImage;
};

class LevelsManager : public engine::Component, public engine::Wired<LevelsManagerParts> {
public:
    static constexpr int LEVELS = 30;
    static constexpr int AVAILABLE_LEVELS = 3;

    engine::Prefab CellTemplate;  // carries a LevelController

    // Fills the header and builds the cells.
    void OnEnable() override;
    // Removes the cells.
    void OnDisable() override;

    // The header names the difficulty again in the new language.
    void MultiLanguageManagerOnLanguageChange();

private:
    void ShowName();

    engine::Connections _subscriptions;  // the events this component listens to while enabled
};

}  // namespace UITemplate
