/*
 * Fills the header and then builds the cells when the panel is enabled, and hands them to
 * DestroyListItems when it is disabled. A language change rewrites the difficulty's name and
 * leaves the cells alone.
 */
#include "screens/LevelsManager.h"

#include <stdexcept>
#include <string>

#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "screens/LevelController.h"
#include "screens/ListTeardown.h"

namespace UITemplate {

void LevelsManager::OnEnable() {
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &LevelsManager::MultiLanguageManagerOnLanguageChange);
    const LevelDifficulty difficulty = Scores::Instance().CurrentDifficulty;
    ShowName();
    if (_completedLevelsText) _completedLevelsText->SetText("0/0");
    if (_levelsImage) _levelsImage->SetColor(difficulty.MainColor);
    // The header is complete by this point, so it shows even without a container for the cells.
    if (!_levels) return;
    for (int index = 0; index < LEVELS; ++index) {
        engine::GameObject* cell = CellTemplate.Instantiate(_levels.Get());
        auto* controller = cell ? cell->GetComponent<LevelController>() : nullptr;
        if (!controller) throw std::logic_error("the level cell template has no LevelController");
        // Indexes 0, 1 and 2 are below AVAILABLE_LEVELS, so cells "1" to "3" can be chosen and "4"
        // to "30" are locked.
        controller->SetLevelInfo(index, index < AVAILABLE_LEVELS, difficulty);
    }
}

void LevelsManager::OnDisable() {
    _subscriptions.Clear();
    // A cell that is itself switched off or has the container's name is passed over here and would
    // stay.
    DestroyListItems(_levels.Get());
}

void LevelsManager::MultiLanguageManagerOnLanguageChange() { ShowName(); }

void LevelsManager::ShowName() {
    std::string name;
    if (_currentDifficultyText && MultiLanguage::MultiLanguageManager::GetTranslateString(
                                      Scores::Instance().CurrentDifficulty.DifficultyName, name)) {
        _currentDifficultyText->SetText(name);
    }
}

}  // namespace UITemplate
