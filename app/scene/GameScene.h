#pragma once
// Builds the app's scene: the canvas with its scaler, the singletons of the game (state machine,
// score keeper, countdown, presets, controller with its audio), the thirteen panels with their
// panel manager, the card template, and the banner area at the bottom that no panel covers.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"

class GameController;
class GameManager;
class GamePresets;
class ScoreManager;
class TimeManager;
class UiManager;
class HomeUiManager;
namespace engine {
class Canvas;
}
namespace UITemplate {
class EndGameManager;
class SaveTroubleNotice;
class UiPelquin;
}  // namespace UITemplate

namespace app {

struct GameScene {
    engine::GameObject* Root = nullptr;
    engine::Canvas* Canvas = nullptr;
    GameManager* StateMachine = nullptr;
    ScoreManager* Score = nullptr;
    TimeManager* Timer = nullptr;
    GamePresets* Presets = nullptr;
    GameController* Controller = nullptr;
    UiManager* Ui = nullptr;
    HomeUiManager* Home = nullptr;
    UITemplate::UiPelquin* Hud = nullptr;
    engine::GameObject* HomePanel = nullptr;
    engine::GameObject* GamePanel = nullptr;
    engine::RectTransform* Board = nullptr;
    engine::GameObject* EndPanel = nullptr;
    UITemplate::EndGameManager* EndGame = nullptr;
    engine::GameObject* Tuning = nullptr;
    UITemplate::SaveTroubleNotice* SaveNotice = nullptr;
};

// The card: a frame (dashed outline on an empty place) and a face image in a "Body" that flips,
// a button, an animator with the bool "Active" and the flip clip, and the CardBehavior.
engine::Prefab MakeCardTemplate();

// The whole app under a new canvas at the scene root; the panel manager shows Home first.
GameScene BuildGameScene();

// Renders the glyphs of the game screen's labels (and every digit of its score and countdown)
// into the atlas while another screen shows, so that the game screen's first frames do not:
// the steps one by one, or all at once.
std::vector<std::function<void()>> GameScreenGlyphSteps(const GameScene& scene);
void PrepareGameScreenGlyphs(const GameScene& scene);

// Loads sprites ("icons/moon", "sprites/ghost") from the assets folder for the game's picture
// loader.
void InstallSpriteLoader();

}  // namespace app
