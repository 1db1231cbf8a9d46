#pragma once
// Keeps the HUD's numbers up to date: the score with its word, the best score on the game and
// home screens, and the seconds left, read from the countdown every frame.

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

    // Listens to the score keeper and to language changes while active.
    void OnEnable() override;
    void OnDisable() override;
    // Follows the countdown.
    void Update() override;

    void ScoreManagerOnScoreUpdated(int obj);
    void ScoreManagerOnHighscoreUpdated(int obj);
    void MultiLanguageManagerOnLanguageChange();

    // Whole seconds left, rounded up: 12.01 reads 13, 0 reads 0.
    static int TimerSeconds(float remaining);

private:
    engine::Connections _subscriptions;  // the events this component listens to while enabled
    int _shownSeconds = -1;
};

}  // namespace UITemplate
