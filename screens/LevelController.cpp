#include "screens/LevelController.h"

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/Scores.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

namespace UITemplate {

LevelController::LevelController() { DefineOperation("LoadLevel", &LevelController::LoadLevel); }

void LevelController::SetLevelInfo(int number, bool available, const LevelDifficulty& difficulty) {
    _currentLevel = number;
    _available = available;
    if (_levelText) _levelText->SetText(std::to_string(number + 1));
    if (available) {
        if (_levelImage) _levelImage->SetColor(engine::Color::White());
        if (_levelText) _levelText->SetColor(difficulty.MainColor);
    } else {
        if (_levelImage) _levelImage->SetColor(difficulty.SecondColor);
        if (_levelText) _levelText->SetColor(_lockedTextColor);
    }
    if (_lockMark) _lockMark->SetActive(!available);
}

void LevelController::LoadLevel() {
    if (!_available) return;
    Scores::Instance().CurrentLevel = _currentLevel;
    // With no board in play the game screen would be empty: start a game of the difficulty.
    if (!GameController::Instance || !GameController::Instance->HaveBoard()) {
        GameEvents::RestartAction();
        return;
    }
    GameManager::SetGameState(GameState::GamePlay);
}

}  // namespace UITemplate
