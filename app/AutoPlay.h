#pragma once
// A player made of code: from the home screen it starts a new game (or continues the saved
// one), picks Easy and plays through Normal and Advance to the win or to time over, pressing
// cards and buttons with pointer clicks through the event system as a person would.
//   memory  — knows only the faces it has seen turned during play;
//   perfect — knows the whole board.
// One summary line per game goes to `out`.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Engine.h"

namespace app {

enum class AutoPlayMode { Memory, Perfect };

// "memory" or "perfect"; none for anything else.
std::optional<AutoPlayMode> ParseAutoPlayMode(const std::string& name);

struct AutoPlayGame {
    bool Won = false;
    bool Continued = false;  // began from a saved game
    int Difficulty = 0;      // 0 Easy, 1 Normal, 2 Advance: the furthest reached
    int Stage = 0;
    int Rounds = 0;  // boards played
    int Score = 0;
    double SimulatedSeconds = 0;
    long ResidentKb = 0;  // of the process, at the end of the game
};

class AutoPlayer {
public:
    AutoPlayer(engine::Engine& engine, AutoPlayMode mode, uint64_t seed, std::ostream& out);

    // Plays `games` whole games one after the other; the process exit code (0, or 1 when the
    // bot got stuck, which it logs).
    int Run(uint64_t games);
    // One game from the home screen to its end screen; false when stuck.
    bool PlayGame(AutoPlayGame& game);

    static std::string Summary(uint64_t number, const AutoPlayGame& game);

private:
    bool Frames(int n);
    // Runs frames until `done` or `seconds` of the back end's clock passed; false then.
    template <class Done>
    bool Until(Done done, double seconds);
    // Clicks `path` once it can be reached, again until `done` holds.
    template <class Done>
    bool Press(const std::string& path, Done done, double seconds = 10);
    bool PlayTurn();
    bool ClickCard(const std::string& path);

    engine::Engine& _engine;
    AutoPlayMode _mode;
    std::mt19937_64 _random;
    std::ostream& _out;
    std::map<std::string, std::string> _seen;  // card path -> face, on this board
};

}  // namespace app
