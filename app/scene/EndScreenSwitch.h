#pragma once
// Shows the end-of-game panel exactly while the application is in the EndGame state, for
// scenes that have no panel manager.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "shell/GameState.h"

namespace app {

class EndScreenSwitch : public engine::Component {
public:
    engine::GameObject* EndPanel = nullptr;

    // Follows every change of state while active.
    void OnEnable() override;
    void OnDisable() override;

private:
    void GameManagerOnGameStateChanged(GameState last, GameState next);

    engine::Connection _stateChanged;
};

}  // namespace app
