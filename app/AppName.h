#pragma once
// The game's name: as the player reads it, and as the desktop files it (command, data folder).

namespace app {

inline constexpr const char* GAME_TITLE = "Ghost Pairs";
inline constexpr const char* GAME_FOLDER = "ghost-pairs";
// The desktop entry's id (dist/linux/<id>.desktop): the window's class on X11 and its app id on
// Wayland, so the desktop ties the window to its entry and icon.
inline constexpr const char* DESKTOP_ID = "com.ghostpairs.game";

}  // namespace app
