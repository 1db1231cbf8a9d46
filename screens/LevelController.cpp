#include "screens/LevelController.h"

#include <string>

#include "gameplay/Scores.h"
#include "shell/GameEvents.h"

namespace UITemplate {

LevelController::LevelController() { DefineOperation("LoadLevel", &LevelController::LoadLevel); }

void LevelController::SetLevelInfo(int number, bool available, const LevelDifficulty& difficulty) {
    _currentLevel = number;
    _available = available;
    // The stored number stays zero-based, as Scores expects it; only the label adds one.
    if (_levelText) _levelText->SetText(std::to_string(number + 1));
    if (available) {
        if (_levelImage) _levelImage->SetColor(engine::Color::White());
        if (_levelText) _levelText->SetColor(difficulty.MainColor);
    } else {
        if (_levelImage) _levelImage->SetColor(difficulty.SecondColor);
        if (_levelText) _levelText->SetColor(engine::Color::White());
    }
}

void LevelController::LoadLevel() {
    if (!_available) return;
    Scores::Instance().CurrentLevel = _currentLevel;
    // A level starts its own game of the chosen difficulty, in play: a board still held from
    // a paused game would stand frozen on the game screen.
    GameEvents::RestartAction();
}

}  // namespace UITemplate
