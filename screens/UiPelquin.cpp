#include "screens/UiPelquin.h"

#include <cmath>
#include <string>

#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "screens/TextLookup.h"

namespace UITemplate {

void UiPelquin::OnEnable() {
    ScoreManager::ScoreUpdated.Subscribe(this, &UiPelquin::ScoreManagerOnScoreUpdated);
    ScoreManager::HighscoreUpdated.Subscribe(this, &UiPelquin::ScoreManagerOnHighscoreUpdated);
    TextLookup::OnLanguageChange.Subscribe(this, &UiPelquin::MultiLanguageManagerOnLanguageChange);
}

void UiPelquin::OnDisable() {
    ScoreManager::ScoreUpdated.Unsubscribe(this, &UiPelquin::ScoreManagerOnScoreUpdated);
    ScoreManager::HighscoreUpdated.Unsubscribe(this, &UiPelquin::ScoreManagerOnHighscoreUpdated);
    TextLookup::OnLanguageChange.Unsubscribe(this, &UiPelquin::MultiLanguageManagerOnLanguageChange);
}

int UiPelquin::TimerSeconds(float remaining) {
    return remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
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
    std::string word;
    TextLookup::GetTranslateString("score", word);
    ScoreText->SetText(std::to_string(ScoreManager::Instance->Score) + " " + word);
}

void UiPelquin::ScoreManagerOnHighscoreUpdated(int) {
    if (!ScoreManager::Instance) return;
    const std::string best = std::to_string(ScoreManager::Instance->HighScore);
    if (HighscoreText) HighscoreText->SetText(best);
    if (HomeHighscoreText) HomeHighscoreText->SetText(best);
}

void UiPelquin::MultiLanguageManagerOnLanguageChange() { ScoreManagerOnScoreUpdated(0); }

}  // namespace UITemplate
