#pragma once
// The real game screen running headless for one test, with helpers that play it the way a
// player does: choose a difficulty, wait for the board, press cards with the pointer.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/scene/GameScene.h"
#include "gameplay/DifficultyType.h"
#include "tests/support/TestWorld.h"

class CardBehavior;
class GameController;

namespace testing_support {

class GameWorld {
public:
    explicit GameWorld(const WorldSetup& setup = {});
    ~GameWorld();

    TestWorld& World() { return _world; }
    app::GameScene& Scene() { return _scene; }
    GameController& Controller() { return *_scene.Controller; }

    void Step(int frames = 1) { _world.Step(frames); }
    void StepSeconds(double seconds) { _world.StepSeconds(seconds); }
    // Runs frames until `done` holds; false when `maxSeconds` of game time passed first.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30);

    // Cards that can still be played: on a dealt place and not being removed.
    std::vector<CardBehavior*> Cards() const;
    // Every card object on the board, empty places included.
    std::vector<CardBehavior*> AllCards() const;
    // Playable cards by picture name.
    std::map<std::string, std::vector<CardBehavior*>> Groups() const;

    // A pointer press and release on the card's centre, one frame each, and the frame on
    // which the card starts its turn.
    void Click(CardBehavior* card);
    // Picks the preset of `type` as the package list does and raises the restart event.
    void ChooseDifficulty(DifficultyType type);
    // Waits until the game is in play (the board revealed and hidden again).
    bool WaitUntilPlaying(double maxSeconds = 10);
    // Waits until no card is flipping or being removed.
    bool WaitUntilCardsReady(double maxSeconds = 10);
    // Presses `cards` one after the other, each as soon as it accepts the press.
    void Turn(const std::vector<CardBehavior*>& cards);
    // Turns one complete group of equal pictures and waits until it has left the board.
    void PlayMatch();
    // Plays matches until the board is cleared and the next one (or the end) comes.
    void ClearBoard();

private:
    TestWorld _world;
    app::GameScene _scene;
};

}  // namespace testing_support
