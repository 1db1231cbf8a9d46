#pragma once
// Runs the game itself: in a window, or headless for scripts and screenshots.

#include <iosfwd>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

// The game's own script commands: state, board, score.
void AddGameCommands(class ScriptDriver& driver, engine::Engine& engine);

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
