/*
 * Listens for state changes between OnEnable and OnDisable, and sets the panel active or inactive
 * by the new state alone.
 */
#include "app/scene/EndScreenSwitch.h"

#include "engine/core/GameObject.h"
#include "shell/GameManager.h"

namespace app {

void EndScreenSwitch::OnEnable() {
    _stateChanged = GameManager::OnGameStateChanged.Connect(
        this, &EndScreenSwitch::GameManagerOnGameStateChanged);
}

void EndScreenSwitch::OnDisable() { _stateChanged.Reset(); }

void EndScreenSwitch::GameManagerOnGameStateChanged(GameState, GameState next) {
    // The switch must sit outside EndPanel, since hiding its own object would end the connection.
    if (EndPanel) EndPanel->SetActive(next == GameState::EndGame);
}

}  // namespace app
