#pragma once
// The panel manager: one panel per application state. On every change of state it hides the
// panel that was left and shows the new one through their animators, deactivating the old
// panel once its exit animation has run. It also puts the app into its first state and
// forwards the back key.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wired.h"
#include "shell/GameState.h"

namespace engine {
class Animator;
}

// What the scene builds for a UiManager and binds to it.
struct UiManagerParts {
    // The thirteen panels, set by the scene; each carries an animator with the triggers
    // "show" and "hide" (and "firstShow" on the home panel).
    engine::Ref<engine::GameObject> _homePanel;
    engine::Ref<engine::GameObject> _settingsPanel;
    engine::Ref<engine::GameObject> _packagesPanel;
    engine::Ref<engine::GameObject> _levelsPanel;
    engine::Ref<engine::GameObject> _wheelPanel;
    engine::Ref<engine::GameObject> _statisticPanel;
    engine::Ref<engine::GameObject> _rankPanel;
    engine::Ref<engine::GameObject> _pausePanel;
    engine::Ref<engine::GameObject> _levelClearPanel;
    engine::Ref<engine::GameObject> _gamePanel;
    engine::Ref<engine::GameObject> _ratePanel;
    engine::Ref<engine::GameObject> _languagesPanel;
    engine::Ref<engine::GameObject> _endGamePanel;
};

class UiManager : public engine::Component, public engine::Wired<UiManagerParts> {
public:
    // The back key during play pauses the game (the countdown stops) instead of only changing
    // the state; on every other screen it is the ordinary back request.
    bool PauseOnBackDuringPlay = true;

    // Follows the state machine while active.
    void OnEnable() override;
    void OnDisable() override;
    // The app's first change of state: None to Home.
    void Start() override;
    // Reads the back key once every update of the frame has run.
    void LateUpdate() override;
    // Going to the background during play pauses the game, so the pause panel greets the
    // player on return; a card still turning then is paused on return instead.
    void OnApplicationPause(bool paused) override;

    void OnGameStateChanged(GameState lastState, GameState newState);
    engine::Routine AnimationTransition(GameState lastState, GameState newState);

    // The panel of `state`; an empty reference for None. Throws std::out_of_range for a state
    // without a panel, naming `role` ("lastState" or "newState") and the value.
    engine::Ref<engine::GameObject> PanelOf(GameState state, const char* role) const;

private:
    engine::Connections _subscriptions;  // the events this component listens to while enabled
    static engine::Animator* AnimatorOf(engine::GameObject* panel);
    static bool AnimationHasRun(engine::Animator* animator);
};
