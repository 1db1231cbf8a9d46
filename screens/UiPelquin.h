#pragma once
// Keeps the HUD's numbers up to date: the score with its word, the best score on the game and
// home screens, and the seconds left, read from the countdown every frame. A cleared board's
// points count onto the score for a moment.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/ui/Text.h"

namespace UITemplate {

class UiPelquin : public engine::Component {
public:
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> HighscoreText;
    engine::Ref<engine::Text> HomeHighscoreText;
    engine::Ref<engine::Text> TimerText;
    // How long a cleared board's points take to count onto the score, in seconds.
    float ScoreCountSeconds = 0.6f;

    // Listens to the score keeper and to language changes while active.
    void OnEnable() override;
    void OnDisable() override;
    // Follows the countdown and counts a cleared board's points onto the score.
    void Update() override;

    void GameControllerOnNextLevel();
    void ScoreManagerOnScoreUpdated(int obj);
    void ScoreManagerOnHighscoreUpdated(int obj);
    void MultiLanguageManagerOnLanguageChange();

    // Whole seconds left, rounded up: 12.01 reads 13, 0 reads 0.
    static int TimerSeconds(float remaining);

private:
    void ShowScore(int score);

    engine::Connections _subscriptions;  // the events this component listens to while enabled
    int _shownSeconds = -1;
    int _shownScore = 0;
    bool _roundCleared = false;  // the next score change is a cleared board's points
    // The count in progress: from, to, and the seconds it has run; none when `_counting` is off.
    bool _counting = false;
    int _countFrom = 0;
    int _countTo = 0;
    float _countElapsed = 0;
};

}  // namespace UITemplate
