#pragma once
// Puts into words what a sighted player sees happen, for a player who hears the game through a
// screen reader: the picture of a turned card, a match and its bonus, a mismatch, a cleared
// board and the next stage, the last 10 and 5 seconds, the end with its headline and score, and
// each panel that opens. Every line is in the current language and goes to `Speak` (the web
// page's live region); with no one listening nothing is put into words.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "shell/GameState.h"

class CardBehavior;

namespace app {

class Announcer : public engine::Component {
public:
    // Where the lines go; unset, the announcer listens to nothing.
    static inline std::function<void(const std::string&)> Speak;

    // The dictionary key of the line said when the panel of `state` opens; empty for none.
    static std::string_view PanelKey(GameState state);

    // Listens to the game's events while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Follows the countdown to its last seconds and waits for the end screen's headline.
    void Update() override;

private:
    void Say(const std::string& line);
    void SayKey(std::string_view key);
    void OnStateChanged(GameState last, GameState now);
    void OnCardTurned(CardBehavior* card);
    void OnMatched(float bonus);
    void OnNewBoard();

    engine::Connections _subscriptions;
    int _shownSeconds = -1;
    int _announcedDifficulty = -1;
    int _announcedEnd = -1;  // the end screen's presentation last put into words
};

}  // namespace app
