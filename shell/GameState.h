#pragma once
// The application state: which screen is shown. The numbers are fixed; panels are indexed by them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class GameState : int32_t {
    None = 0,
    Home = 1,
    Settings = 2,
    Packages = 3,
    Levels = 4,
    Wheel = 5,
    Statistics = 6,
    Rank = 7,
    Pause = 8,
    LevelClear = 9,
    GamePlay = 10,
    Rate = 11,
    Languages = 12,
    LeaderBoard = 13,
    EndGame = 14,
    LeaderBoards = 15,
    GamePlatformMessage = 16,
};

// The state's name; a number outside the list is written as that number.
std::string ToString(GameState state);
// The state named `name`, ignoring case; none when nothing is called that.
std::optional<GameState> ParseGameState(std::string_view name);
