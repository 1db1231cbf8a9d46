/*
 * Each row keeps its own copy of a difficulty, given by SetDifficulty and used again by ShowName
 * and LoadLevel. Pressing the row makes that copy the current difficulty in Scores and then asks
 * for a restart.
 */
#include "screens/PackageController.h"

#include <string>

#include "gameplay/Progression.h"
#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "shell/GameEvents.h"

namespace UITemplate {

PackageController::PackageController() {
    DefineOperation("LoadLevel", &PackageController::LoadLevel);
}

// The two counts are ignored, so callers may pass anything for them.
void PackageController::SetDifficulty(const LevelDifficulty& difficulty, int, int) {
    // Stored before ShowName runs, because that method takes the name's key from the member.
    _difficulty = difficulty;
    ShowName();
    if (_difficultyImage) _difficultyImage->SetColor(difficulty.MainColor);
    const char* completedKey = nullptr;
    switch (difficulty.DifficultyType) {
        case DifficultyType::Easy: completedKey = Progression::COMPLETED_EASY; break;
        case DifficultyType::Medium: completedKey = Progression::COMPLETED_NORMAL; break;
        case DifficultyType::Advance: completedKey = Progression::COMPLETED_ADVANCE; break;
        default: break;  // Hard and Expert keep the mark as the row was built
    }
    if (completedKey && _completedImage) {
        _completedImage->SetActive(Progression::IsCompleted(completedKey));
    }
    // A difficulty without an emoji leaves the row's icon as the template has it.
    if (difficulty.Emoji && _emojiImage) {
        _emojiImage->GetGameObject()->SetActive(true);
        // The cast removes const from the pointer without copying the sprite, so the image and the
        // difficulty refer to the same one.
        _emojiImage->SetSprite(std::const_pointer_cast<engine::Sprite>(difficulty.Emoji));
    }
}

void PackageController::LoadLevel() {
    // The difficulty must be in place before the restart is raised, or the new game would be asked
    // for with the previous one still current.
    Scores::Instance().CurrentDifficulty = _difficulty;
    GameEvents::RestartAction();
}

void PackageController::OnEnable() {
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &PackageController::MultiLanguageManagerOnLanguageChange);
}

void PackageController::OnDisable() { _subscriptions.Clear(); }

void PackageController::MultiLanguageManagerOnLanguageChange() { ShowName(); }

void PackageController::ShowName() {
    std::string name;
    if (_difficultyText &&
        MultiLanguage::MultiLanguageManager::GetTranslateString(_difficulty.DifficultyName, name)) {
        _difficultyText->SetText(name);
    }
}

}  // namespace UITemplate
