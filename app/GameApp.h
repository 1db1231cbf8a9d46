#pragma once
// Runs the game itself: in a window, or headless for scripts and screenshots.

#include <iosfwd>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

struct GameScene;

// Until the home screen exists the game opens straight onto the board: it continues the saved
// game when there is one, else it deals a new game on Easy.
void StartFirstGame(const GameScene& scene);

// The game's own script commands: state, board, score.
void AddGameCommands(class ScriptDriver& driver, engine::Engine& engine);

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
