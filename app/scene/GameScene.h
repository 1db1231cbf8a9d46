#pragma once
// Builds the game screen: the canvas, the singletons of the game (state machine, score keeper,
// countdown, presets, controller with its audio), the board area and the card template, and
// the end-of-game panel the controller reports to.

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"

class GameController;
class GameManager;
class GamePresets;
class ScoreManager;
class TimeManager;
namespace engine {
class Canvas;
}
namespace UITemplate {
class EndGameManager;
}

namespace app {

struct GameScene {
    engine::GameObject* Root = nullptr;
    engine::Canvas* Canvas = nullptr;
    GameManager* StateMachine = nullptr;
    ScoreManager* Score = nullptr;
    TimeManager* Timer = nullptr;
    GamePresets* Presets = nullptr;
    GameController* Controller = nullptr;
    engine::GameObject* GamePanel = nullptr;
    engine::RectTransform* Board = nullptr;
    engine::GameObject* EndPanel = nullptr;
    UITemplate::EndGameManager* EndGame = nullptr;
};

// The card: a frame (dashed outline on an empty place) and a face image in a "Body" that flips,
// a button, an animator with the bool "Active" and the flip clip, and the CardBehavior.
engine::Prefab MakeCardTemplate();

// The game screen under a new canvas at the scene root.
GameScene BuildGameScene();

// Loads sprites ("icons/moon", "sprites/ghost") from the assets folder for the game's picture loader.
void InstallSpriteLoader();

}  // namespace app
