#pragma once
// The application state machine: the current screen, a history of earlier ones for the back
// key, and the announcement of every change. All its data is process-wide.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "shell/GameState.h"

class GameManager : public engine::Component {
public:
    static inline GameManager* Instance = nullptr;

    // (last state, new state), after every change.
    static inline engine::OwnedEvent<GameManager, GameState, GameState> OnGameStateChanged;
    // After every back request.
    static inline engine::OwnedEvent<GameManager> SpecificLastState;
    // Earlier states, oldest first; once the first change happened its first entry is None.
    static inline std::vector<GameState> LastStates;

    static GameState GetGameState() { return _gameState; }
    // Changes the state, updating the history by the rule of the state that is left.
    static void SetGameState(GameState newState);
    static bool GetBlockChangeGameState() { return _blockChangeGameState; }
    static void SetBlockChangeGameState(bool block) { _blockChangeGameState = block; }

    // The back key and back buttons.
    static void ToLastState();
    static bool IsInternetAvailable();

    // Back to the state before any change (a fresh start of the app).
    static void ResetState();

    // Off in scenes where the panel manager forwards the back key, so one release of the key
    // makes one back request.
    bool ReadsBackKey = true;

    // Becomes the one instance, or removes this duplicate.
    void Awake() override;
    // Reads the back key once all updates of the frame have run.
    void LateUpdate() override;
    // Stores the game in progress when the app goes to the background.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static bool PushesHistory(GameState last, GameState next);

    static inline bool _blockChangeGameState = false;
    static inline GameState _gameState = GameState::None;
    bool _duplicate = false;
};
