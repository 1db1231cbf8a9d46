/*
 * Keeps three integers per difficulty in the preference store: the furthest stage, the number of
 * cleared boards and their total seconds. The average is worked out from the last two when asked
 * for, so those two must always change together.
 */
#include "services/GameStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"

namespace UITemplate {

namespace {
engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

constexpr int MAX_SECONDS = std::numeric_limits<int>::max();

// A stored figure that was tampered with below zero counts as none.
int Read(int difficultyIndex, const char* figure) {
    return std::max(0, Prefs().GetInt(GameStatistics::Key(difficultyIndex, figure), 0));
}
}  // namespace

std::string GameStatistics::Key(int difficultyIndex, const char* figure) {
    static const char* const names[] = {"Easy", "Normal", "Advance"};
    // An index outside 0 to 2 is pulled to the nearest name, so 7 with "Boards" gives
    // "StatsAdvanceBoards".
    return std::string("Stats") + names[std::clamp(difficultyIndex, 0, 2)] + figure;
}

void GameStatistics::RecordClearedBoard(int difficultyIndex, int stage, float seconds) {
    if (difficultyIndex < 0 || difficultyIndex > 2) return;
    const int reached = std::max(0, stage) + 1;
    // Replaying an earlier stage never lowers the figure. It is stored before the counter check
    // below, so progress is kept even when the counters are full.
    if (reached > Read(difficultyIndex, "Stages"))
        Prefs().SetInt(Key(difficultyIndex, "Stages"), reached);
    const int boards = Read(difficultyIndex, "Boards");
    const int total = Read(difficultyIndex, "Seconds");
    // A NaN or infinite time adds 0 seconds, yet the board still counts.
    const int spent =
        std::isfinite(seconds) ? static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 1e6f))) : 0;
    // Full counters stop growing rather than wrap.
    if (boards == std::numeric_limits<int>::max() || total > MAX_SECONDS - spent) return;
    Prefs().SetInt(Key(difficultyIndex, "Boards"), boards + 1);
    Prefs().SetInt(Key(difficultyIndex, "Seconds"), total + spent);
}

int GameStatistics::StagesReached(int difficultyIndex) { return Read(difficultyIndex, "Stages"); }

float GameStatistics::AverageSeconds(int difficultyIndex) {
    const int boards = Read(difficultyIndex, "Boards");
    if (boards == 0) return 0;
    // Two boards and 125 seconds give 62.5.
    return static_cast<float>(static_cast<double>(Read(difficultyIndex, "Seconds")) / boards);
}

}  // namespace UITemplate
