/*
 * Copies the current difficulty and level from Scores into the header when the panel is enabled,
 * and passes button presses on to GameEvents and AdManager. The name has its own method because it
 * is written twice over: on enable and again on a language change. The colours and the number are
 * read on enable alone.
 */
#include "screens/GamePlayManager.h"

#include <string>

#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "services/AdManager.h"
#include "shell/GameEvents.h"

namespace UITemplate {

GamePlayManager::GamePlayManager() {
    DefineOperation("Restart", &GamePlayManager::Restart);
    DefineOperation("Hint", &GamePlayManager::Hint);
    DefineOperation("RequestReward", &GamePlayManager::RequestReward);
}

void GamePlayManager::OnEnable() {
    const Scores& scores = Scores::Instance();
    if (_mainImageLevel) _mainImageLevel->SetColor(scores.CurrentDifficulty.MainColor);
    if (_secondImageLevel) _secondImageLevel->SetColor(scores.CurrentDifficulty.SecondColor);
    // CurrentLevel counts from zero and the player counts from one, so level 0 is shown as "1".
    if (_textLevel) _textLevel->SetText(std::to_string(scores.CurrentLevel + 1));
    ShowName();
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &GamePlayManager::MultiLanguageManagerOnLanguageChange);
}

void GamePlayManager::OnDisable() { _subscriptions.Clear(); }

void GamePlayManager::MultiLanguageManagerOnLanguageChange() { ShowName(); }

void GamePlayManager::ShowName() {
    std::string name;
    // When the lookup returns false the label keeps the text it already had.
    if (_difficultyText && MultiLanguage::MultiLanguageManager::GetTranslateString(
                               Scores::Instance().CurrentDifficulty.DifficultyName, name)) {
        _difficultyText->SetText(name);
    }
}

void GamePlayManager::Restart() { GameEvents::RestartAction(); }

void GamePlayManager::Hint() { GameEvents::HintAction(); }

void GamePlayManager::RequestReward() { AdManager::ShowNonSkippableAd(AdLocation::GamePlay); }

}  // namespace UITemplate
