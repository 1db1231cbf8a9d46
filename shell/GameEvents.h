#pragma once
// The hub of the game events that buttons raise; the gameplay core listens to them, so the
// screens never call it directly.

#include "engine/core/Event.h"

class GameEvents {
public:
    GameEvents() = delete;

    // The four events others may listen to; they are raised through the operations below.
    using Action = engine::OwnedEvent<GameEvents>;
    static inline Action OnContinueAction;  // continue the game on the board or saved
    static inline Action OnRestartAction;   // new game or restart
    static inline Action OnSkipAction;      // a look at the whole board
    static inline Action OnPauseAction;     // pause the game

    static void ContinueAction() { OnContinueAction.Raise(); }
    static void RestartAction() { OnRestartAction.Raise(); }
    static void SkipAction() { OnSkipAction.Raise(); }
    static void NextLevel() { OnNextLevelAction.Raise(); }
    static void HintAction() { OnHintAction.Raise(); }
    static void PauseAction() { OnPauseAction.Raise(); }

private:
    // Raised by the level-clear and hint buttons; nothing outside may listen.
    static inline engine::Event<> OnNextLevelAction;
    static inline engine::Event<> OnHintAction;
};
