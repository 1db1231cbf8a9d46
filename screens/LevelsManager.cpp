#include "screens/LevelsManager.h"

#include <stdexcept>
#include <string>

#include "gameplay/Scores.h"
#include "screens/LevelController.h"
#include "screens/ListTeardown.h"
#include "screens/TextLookup.h"

namespace UITemplate {

void LevelsManager::OnEnable() {
    const LevelDifficulty difficulty = Scores::Instance().CurrentDifficulty;
    std::string name;
    if (_currentDifficultyText && TextLookup::GetTranslateString(difficulty.DifficultyName, name)) {
        _currentDifficultyText->SetText(name);
    }
    if (_completedLevelsText) _completedLevelsText->SetText("0/0");
    if (_levelsImage) _levelsImage->SetColor(difficulty.MainColor);
    if (!_levels) return;
    for (int index = 0; index < LEVELS; ++index) {
        engine::GameObject* cell = CellTemplate.Instantiate(_levels.Get());
        auto* controller = cell ? cell->GetComponent<LevelController>() : nullptr;
        if (!controller) throw std::logic_error("the level cell template has no LevelController");
        controller->SetLevelInfo(index, index < AVAILABLE_LEVELS, difficulty);
    }
}

void LevelsManager::OnDisable() { DestroyListItems(_levels.Get()); }

}  // namespace UITemplate
