/*
 * Turns score, high-score and countdown changes into text. Events set the numbers, while Update
 * advances a running count and polls the timer. A cleared board is recognised by order: NextLevel
 * sets a flag, and the next ScoreUpdated uses it up to decide between counting and jumping. The
 * score last shown is shared state, from which the next count starts.
 */
#include "screens/UiPelquin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"

namespace UITemplate {

void UiPelquin::OnEnable() {
    _subscriptions +=
        ScoreManager::ScoreUpdated.Connect(this, &UiPelquin::ScoreManagerOnScoreUpdated);
    _subscriptions +=
        ScoreManager::HighscoreUpdated.Connect(this, &UiPelquin::ScoreManagerOnHighscoreUpdated);
    _subscriptions += MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &UiPelquin::MultiLanguageManagerOnLanguageChange);
    _subscriptions +=
        GameController::NextLevel.Connect(this, &UiPelquin::GameControllerOnNextLevel);
}

void UiPelquin::OnDisable() { _subscriptions.Clear(); }

int UiPelquin::TimerSeconds(float remaining) {
    // Rounding up keeps 1 on display until no time is left: 0.2 reads 1. A negative or NaN value
    // fails the comparison and reads 0.
    return remaining > 0 ? engine::SaturatingInt(std::ceil(remaining)) : 0;
}

void UiPelquin::Update() {
    if (_counting) {
        _countElapsed += engine::Time::DeltaTime();
        const float t =
            ScoreCountSeconds > 0 ? std::min(_countElapsed / ScoreCountSeconds, 1.0f) : 1.0f;
        // Taken in double, so that the difference of two distant ints cannot overflow. From 100 to
        // 150 at t = 0.5 this shows 125, and at t = 1 exactly the target.
        const double span = static_cast<double>(_countTo) - _countFrom;
        ShowScore(static_cast<int>(_countFrom + std::floor(span * t)));
        if (t >= 1) {
            _counting = false;
        } else {
            engine::Time::RequestFrameWithin(0);  // the count runs at the frame rate
        }
    }
    // Tested after the count, so the score still counts when there is no timer to show.
    if (!TimeManager::Instance || !TimerText) return;
    // Written only when the number changes, so a quiet board is not redrawn.
    const int seconds = TimerSeconds(TimeManager::Instance->TimerDuration());
    // The initial -1 never equals a TimerSeconds result, so the first pass writes even a 0.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    TimerText->SetText(std::to_string(seconds));
}

void UiPelquin::GameControllerOnNextLevel() { _roundCleared = true; }

void UiPelquin::ScoreManagerOnScoreUpdated(int) {
    if (!ScoreManager::Instance) return;
    const int score = ScoreManager::Instance->Score;
    const bool roundPoints = _roundCleared && score > _shownScore;
    // Cleared whether or not a count follows, so that later score changes are shown at once.
    _roundCleared = false;
    if (roundPoints && ScoreText && ScoreText->GetGameObject()->ActiveInHierarchy()) {
        _counting = true;
        _countFrom = _shownScore;
        _countTo = score;
        _countElapsed = 0;
        return;
    }
    _counting = false;
    ShowScore(score);
}

void UiPelquin::ShowScore(int score) {
    // Kept even without a text, and at each step of a count, so a count that is interrupted by
    // another starts from the number on display.
    _shownScore = score;
    if (!ScoreText) return;
    std::string word;
    MultiLanguage::MultiLanguageManager::GetTranslateString(MultiLanguage::Keys::SCORE, word);
    ScoreText->SetText(std::to_string(score) + " " + word);
}

void UiPelquin::ScoreManagerOnHighscoreUpdated(int) {
    if (!ScoreManager::Instance) return;
    const std::string best = std::to_string(ScoreManager::Instance->HighScore);
    if (HighscoreText) HighscoreText->SetText(best);
    if (HomeHighscoreText) HomeHighscoreText->SetText(best);
}

void UiPelquin::MultiLanguageManagerOnLanguageChange() {
    // A count in progress goes on in the new words.
    if (!_counting) ScoreManagerOnScoreUpdated(0);
}

}  // namespace UITemplate
