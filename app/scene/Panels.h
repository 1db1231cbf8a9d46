#pragma once
// One builder per panel of the app. Each makes its panel (inactive) under `parent`, binds its
// buttons and returns what the scene needs to wire it to the rest of the game.

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class HomeUiManager;
namespace UITemplate {
class EndGameManager;
class UiPelquin;
}  // namespace UITemplate

namespace app {

struct HomePanelParts {
    engine::GameObject* Panel = nullptr;
    HomeUiManager* Home = nullptr;
    engine::Text* BestLabel = nullptr;
};
HomePanelParts BuildHomePanel(engine::RectTransform* parent);

// The package row and the level cell templates.
engine::Prefab MakePackageRowTemplate();
engine::Prefab MakeLevelCellTemplate();
engine::GameObject* BuildPackagesPanel(engine::RectTransform* parent);
engine::GameObject* BuildLevelsPanel(engine::RectTransform* parent);

struct GamePanelParts {
    engine::GameObject* Panel = nullptr;
    engine::RectTransform* Board = nullptr;
    UITemplate::UiPelquin* Hud = nullptr;
};
// The game panel: the HUD above, the board area, the bottom bar.
GamePanelParts BuildGamePanel(engine::RectTransform* parent);
engine::GameObject* BuildPausePanel(engine::RectTransform* parent);
engine::GameObject* BuildLevelClearPanel(engine::RectTransform* parent);
UITemplate::EndGameManager* BuildEndGamePanel(engine::RectTransform* parent);

engine::GameObject* BuildStatisticsPanel(engine::RectTransform* parent);
engine::GameObject* BuildRankPanel(engine::RectTransform* parent);
engine::GameObject* BuildWheelPanel(engine::RectTransform* parent);
engine::GameObject* BuildSettingsPanel(engine::RectTransform* parent);
// The language list, shown over the settings panel.
engine::GameObject* BuildLanguagesPanel(engine::RectTransform* parent);
engine::GameObject* BuildRatePanel(engine::RectTransform* parent);
// The tuning panel, a developer's tool over everything, closed by its back button.
engine::GameObject* BuildTuningPanel(engine::RectTransform* parent);

}  // namespace app
