#pragma once
// What the statistics screen shows for each difficulty: the furthest stage reached and the
// average play time of a cleared board. The game records a cleared board; the figures live in
// the preference store and are flushed with the saved game.

#include <string>

namespace UITemplate {

class GameStatistics {
public:
    GameStatistics() = delete;

    // `difficultyIndex` 0 Easy, 1 Normal, 2 Advance; `stage` counts from 0.
    static void RecordClearedBoard(int difficultyIndex, int stage, float seconds);
    // Stages reached so far (the furthest cleared stage + 1), 0 before the first cleared board.
    static int StagesReached(int difficultyIndex);
    // Average seconds of play on a cleared board, 0 before the first one.
    static float AverageSeconds(int difficultyIndex);

    // The keys, "Stats" + Easy / Normal / Advance + Stages / Boards / Seconds.
    static std::string Key(int difficultyIndex, const char* figure);
};

}  // namespace UITemplate
