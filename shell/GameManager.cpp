/*
 * Moves the app between states and keeps a stack of earlier ones to go back to. SetGameState asks
 * PushesHistory whether the state being left goes onto the stack or the newest entry comes off,
 * then announces the change. ToLastState chooses a target and goes through SetGameState as well,
 * so back requests obey the same rules and the same block. The instance methods feed in the back
 * key and save the scores on pause.
 */
#include "shell/GameManager.h"

#include "engine/core/UniqueInstance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "gameplay/Scores.h"

// False does not leave the history alone: SetGameState then drops the newest entry. From [None],
// Pause to Settings gives [None, Pause], and going back to Pause gives [None] again.
bool GameManager::PushesHistory(GameState last, GameState next) {
    auto historyEndsWithHome = [] {
        return !LastStates.empty() && LastStates.back() == GameState::Home;
    };
    switch (last) {
        case GameState::Settings: return next != GameState::Home && next != GameState::Pause;
        case GameState::Packages: return next == GameState::Levels;
        case GameState::Pause:
            return next != GameState::Home && next != GameState::GamePlay &&
                   next != GameState::Levels;
        case GameState::LevelClear: return next == GameState::Rank || historyEndsWithHome();
        case GameState::EndGame: return next == GameState::Rate || historyEndsWithHome();
        case GameState::LeaderBoards: return next != GameState::Home;
        case GameState::Levels:
        case GameState::Wheel:
        case GameState::Statistics:
        case GameState::Rank:
        case GameState::GamePlay:
        case GameState::Rate:
        case GameState::Languages:
        case GameState::LeaderBoard:
        case GameState::GamePlatformMessage: return false;
        default: return true;  // None, Home and any number outside the list
    }
}

void GameManager::SetGameState(GameState newState) {
    if (_blockChangeGameState) return;
    const GameState last = _gameState;
    if (newState == last) return;
    _gameState = newState;
    if (PushesHistory(last, newState)) {
        LastStates.push_back(last);
    } else if (LastStates.size() > 1) {
        LastStates.pop_back();
    }
    std::string line;
    for (GameState s : LastStates) {
        line += ToString(s);
        line += ' ';
    }
    engine::Log::Debug(line);  // the history, on the console only with --verbose
    // Raised last, so that listeners already read the new state and history.
    OnGameStateChanged.Raise(last, newState);
}

void GameManager::ToLastState() {
    switch (_gameState) {
        case GameState::Home: break;
        case GameState::Packages: SetGameState(GameState::Home); break;
        case GameState::Levels: SetGameState(GameState::Packages); break;
        case GameState::GamePlay: SetGameState(GameState::Pause); break;
        default:
            if (LastStates.empty() || LastStates.back() == GameState::None) {
                SetGameState(GameState::Home);
            } else {
                SetGameState(LastStates.back());
            }
    }
    // Raised even when the state stays the same, as on Home or while changes are blocked.
    SpecificLastState.Raise();
}

bool GameManager::IsInternetAvailable() {
    return engine::Device::Current().GetInternetReachability() !=
           engine::NetworkReachability::NotReachable;
}

void GameManager::ResetState() {
    _gameState = GameState::None;
    _blockChangeGameState = false;
    LastStates.clear();
}

// The flag keeps a duplicate from reading the back key or saving while it still exists.
void GameManager::Awake() { _duplicate = !engine::ClaimUniqueInstance(this, Instance); }

void GameManager::LateUpdate() {
    if (!_duplicate && ReadsBackKey && engine::Input::BackReleased()) ToLastState();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && !_duplicate) Scores::Save();
}

void GameManager::OnDestroy() {
    // A duplicate's destruction must leave the pointer to the real instance alone.
    if (Instance == this) Instance = nullptr;
}
