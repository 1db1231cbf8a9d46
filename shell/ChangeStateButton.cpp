/*
 * Turns a button's request into a state change: the text overload looks the name up with
 * ParseGameState and passes the value to the enum overload, while the parameterless operation
 * follows the back rules of GameManager::ToLastState.
 */
#include "shell/ChangeStateButton.h"

#include "engine/core/Log.h"
#include "shell/GameManager.h"

ChangeStateButton::ChangeStateButton() {
    DefineOperation("ChangeStateToLast", &ChangeStateButton::ChangeStateToLast);
}

void ChangeStateButton::ChangeStateTo(GameState newState) { GameManager::SetGameState(newState); }

void ChangeStateButton::ChangeStateTo(std::string_view newState) {
    const auto state = ParseGameState(newState);
    if (!state) {
        engine::Log::Error("ChangeStateButton on ", DebugName(), ": \"", newState,
                           "\" names no application state");
        return;
    }
    ChangeStateTo(*state);
}

void ChangeStateButton::ChangeStateToLast() { GameManager::ToLastState(); }
