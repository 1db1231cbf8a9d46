#include "app/scene/EndScreenSwitch.h"

#include "engine/core/GameObject.h"
#include "shell/GameManager.h"

namespace app {

void EndScreenSwitch::OnEnable() {
    GameManager::OnGameStateChanged.Subscribe(this, &EndScreenSwitch::GameManagerOnGameStateChanged);
}

void EndScreenSwitch::OnDisable() {
    GameManager::OnGameStateChanged.Unsubscribe(this,
                                                &EndScreenSwitch::GameManagerOnGameStateChanged);
}

void EndScreenSwitch::GameManagerOnGameStateChanged(GameState, GameState next) {
    if (EndPanel) EndPanel->SetActive(next == GameState::EndGame);
}

}  // namespace app
