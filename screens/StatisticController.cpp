/*
 * Fills one row of a list from figures the caller passes in and opens that row's levels when it is
 * chosen. SetDifficulty keeps a copy of the difficulty and LoadLevel later hands that copy to
 * Scores, so SetDifficulty has to run first. A text or image that is not bound is skipped.
 */
#include "screens/StatisticController.h"

#include <cmath>
#include <string>

#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "shell/GameManager.h"

namespace UITemplate {

StatisticController::StatisticController() {
    DefineOperation("LoadLevel", &StatisticController::LoadLevel);
}

void StatisticController::SetDifficulty(const LevelDifficulty& difficulty, int levelsCount,
                                        int completedCount, float averageTime) {
    _difficulty = difficulty;
    std::string name;
    if (_difficultyText &&
        MultiLanguage::MultiLanguageManager::GetTranslateString(difficulty.DifficultyName, name)) {
        _difficultyText->SetText(name);
    }
    if (_levelsText)
        _levelsText->SetText(std::to_string(completedCount) + "/" + std::to_string(levelsCount));
    if (_timeText) {
        // The minutes and seconds parts of the span, as a clock shows them within an hour: the
        // seconds always with two digits (0:04, 1:05).
        const double seconds =
            std::isfinite(averageTime) && averageTime > 0 ? std::floor(averageTime) : 0.0;
        // Dropping whole days keeps the cast in range and changes neither part: 3725.9 gives 3725,
        // then 62 % 60 = 2 and 5, shown as 2:05.
        const long long whole = static_cast<long long>(std::fmod(seconds, 86400.0));
        const long long secondsPart = whole % 60;
        _timeText->SetText(std::to_string(whole / 60 % 60) + (secondsPart < 10 ? ":0" : ":") +
                           std::to_string(secondsPart));
    }
    if (_difficultyImage) _difficultyImage->SetColor(difficulty.MainColor);
}

void StatisticController::LoadLevel() {
    // Stored before the state changes, so code reacting to the change already finds this
    // difficulty.
    Scores::Instance().CurrentDifficulty = _difficulty;
    GameManager::SetGameState(GameState::Levels);
}

}  // namespace UITemplate
