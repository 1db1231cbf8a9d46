#include "screens/UiPelquin.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/PluralRules.h"
#include "localisation/TranslationKeys.h"

namespace UITemplate {

void UiPelquin::OnEnable() {
    _subscriptions +=
        ScoreManager::ScoreUpdated.Connect(this, &UiPelquin::ScoreManagerOnScoreUpdated);
    _subscriptions +=
        ScoreManager::HighscoreUpdated.Connect(this, &UiPelquin::ScoreManagerOnHighscoreUpdated);
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &UiPelquin::MultiLanguageManagerOnLanguageChange);
}

void UiPelquin::OnDisable() { _subscriptions.Clear(); }

int UiPelquin::TimerSeconds(float remaining) {
    return remaining > 0 ? engine::SaturatingInt(std::ceil(remaining)) : 0;
}

void UiPelquin::Update() {
    if (!TimeManager::Instance || !TimerText) return;
    // Written only when the number changes, so a quiet board is not redrawn.
    const int seconds = TimerSeconds(TimeManager::Instance->TimerDuration());
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    TimerText->SetText(std::to_string(seconds));
}

void UiPelquin::ScoreManagerOnScoreUpdated(int) {
    if (!ScoreManager::Instance || !ScoreText) return;
    // The word takes the number's plural form: "1 point", "2 points"; "1 очко", "5 очков".
    const int score = ScoreManager::Instance->Score;
    ScoreText->SetText(std::to_string(score) + " " +
                       MultiLanguage::PluralRules::Text(MultiLanguage::Keys::SCORE, score));
}

void UiPelquin::ScoreManagerOnHighscoreUpdated(int) {
    if (!ScoreManager::Instance) return;
    const std::string best = std::to_string(ScoreManager::Instance->HighScore);
    if (HighscoreText) HighscoreText->SetText(best);
    if (HomeHighscoreText) HomeHighscoreText->SetText(best);
}

void UiPelquin::MultiLanguageManagerOnLanguageChange() { ScoreManagerOnScoreUpdated(0); }

}  // namespace UITemplate
