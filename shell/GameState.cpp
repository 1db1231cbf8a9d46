/*
 * Converts states to text and back through one table whose positions equal the enum's numbers.
 * ToString uses the number as an index and ParseGameState returns the position of the matching
 * name, so a new state has to take the same place in both lists.
 */
#include "shell/GameState.h"

#include <array>
#include <cctype>

namespace {
constexpr std::array<const char*, 17> NAMES = {"None",
                                               "Home",
                                               "Settings",
                                               "Packages",
                                               "Levels",
                                               "Wheel",
                                               "Statistics",
                                               "Rank",
                                               "Pause",
                                               "LevelClear",
                                               "GamePlay",
                                               "Rate",
                                               "Languages",
                                               "LeaderBoard",
                                               "EndGame",
                                               "LeaderBoards",
                                               "GamePlatformMessage"};
}

std::string ToString(GameState state) {
    const auto i = static_cast<int32_t>(state);
    // The lower bound is tested while the number is still signed; after the cast to size_t a
    // negative one would become a huge index.
    if (i >= 0 && i < static_cast<int32_t>(NAMES.size())) return NAMES[static_cast<size_t>(i)];
    return std::to_string(i);
}

std::optional<GameState> ParseGameState(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        std::string_view candidate = NAMES[i];
        // Equal lengths keep both indexes below in range and tell "LeaderBoard" from
        // "LeaderBoards", where one name is the start of the other.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j) {
            // std::tolower is undefined for negative values other than EOF, which a plain char
            // above 127 can be, hence the casts.
            same = std::tolower(static_cast<unsigned char>(name[j])) ==
                   std::tolower(static_cast<unsigned char>(candidate[j]));
        }
        if (same) return static_cast<GameState>(i);
    }
    return std::nullopt;
}
