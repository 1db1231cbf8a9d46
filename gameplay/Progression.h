#pragma once
// The rules that move a game on between rounds: a stage repeats, the board grows, the game
// moves to the next difficulty, or the last Advance stage is completed and the game is won.

#include "gameplay/StageTables.h"

// The progression of one game; the controller keeps these fields.
struct ProgressionState {
    int CurrentStage = 0;
    int CardMatches = 2;
    int LevelsForGrow = 0;
    int CurrentDifficulty = 0;
};

enum class RoundOutcome { SameStage, Grew, NextDifficulty, Won };

class Progression {
public:
    static constexpr const char* COMPLETED_EASY = "EasyCompleted";
    static constexpr const char* COMPLETED_NORMAL = "NormalCompleted";
    static constexpr const char* COMPLETED_ADVANCE = "AdvanceCompleted";

    // What one more cleared round makes of `state`; touches nothing else.
    static RoundOutcome Next(ProgressionState& state, int needLevelsForGrow, const StageTable& easy,
                             const StageTable& normal, const StageTable& hard);
    // Applies one cleared round. Writes the completion flag of a finished difficulty (without
    // flushing the store).
    static RoundOutcome AfterClearedRound(ProgressionState& state, int needLevelsForGrow,
                                          const StageTable& easy, const StageTable& normal,
                                          const StageTable& hard);

    // A completion flag counts only when it is exactly 1.
    static bool IsCompleted(const char* key);
};
