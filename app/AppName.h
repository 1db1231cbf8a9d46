#pragma once
// The game's name: as the player reads it, and as the desktop files it (command, data folder).

namespace app {

inline constexpr const char* GAME_TITLE = "Ghost Pairs";
inline constexpr const char* GAME_FOLDER = "ghost-pairs";

}  // namespace app
