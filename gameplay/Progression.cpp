/*
 * Counts cleared rounds and turns them into a larger stage, the next difficulty or a win.
 * AfterClearedRound lets Next change the caller's state, then records a finished difficulty in the
 * preference store, where IsCompleted looks it up.
 */
#include "gameplay/Progression.h"

#include "engine/prefs/PlayerPrefs.h"

RoundOutcome Progression::Next(ProgressionState& s, int needLevelsForGrow, const StageTable& easy,
                               const StageTable& normal, const StageTable& hard) {
    RoundOutcome outcome = RoundOutcome::SameStage;
    s.LevelsForGrow += 1;
    // The comparison is strict: with a need of 2, two rounds repeat the stage and the third one
    // grows it.
    if (s.LevelsForGrow > needLevelsForGrow) {
        s.LevelsForGrow = 0;
        s.CurrentStage += 1;
        outcome = RoundOutcome::Grew;
        switch (s.CurrentDifficulty) {
            case 0:
                // With 8 easy stages, stage 7 is still played and reaching 8 moves on. The cast
                // keeps an empty table at -1 instead of wrapping around.
                if (s.CurrentStage > static_cast<int>(easy.size()) - 1) {
                    s.CurrentDifficulty = 1;
                    s.CurrentStage = 0;
                    outcome = RoundOutcome::NextDifficulty;
                }
                break;
            case 1:
                if (s.CurrentStage > static_cast<int>(normal.size()) - 1) {
                    s.CurrentDifficulty = 2;
                    s.CurrentStage = 0;
                    outcome = RoundOutcome::NextDifficulty;
                }
                break;
            case 2:
                // A win leaves CurrentStage one past the last entry, so it must not index the
                // table afterwards.
                if (s.CurrentStage > static_cast<int>(hard.size()) - 1) outcome = RoundOutcome::Won;
                break;
            default: break;
        }
    }
    s.CardMatches = s.CurrentStage + 2;
    return outcome;
}

RoundOutcome Progression::AfterClearedRound(ProgressionState& s, int needLevelsForGrow,
                                            const StageTable& easy, const StageTable& normal,
                                            const StageTable& hard) {
    // Taken before Next, which may advance it: finishing difficulty 0 leaves 1 in the state, and
    // that would pick the wrong flag.
    const int difficulty = s.CurrentDifficulty;
    const RoundOutcome outcome = Next(s, needLevelsForGrow, easy, normal, hard);
    const bool completed = outcome == RoundOutcome::NextDifficulty || outcome == RoundOutcome::Won;
    if (completed) {
        const char* flag = difficulty == 0   ? COMPLETED_EASY
                           : difficulty == 1 ? COMPLETED_NORMAL
                                             : COMPLETED_ADVANCE;
        engine::PlayerPrefs::Current().SetInt(flag, 1);
    }
    return outcome;
}

bool Progression::IsCompleted(const char* key) {
    return engine::PlayerPrefs::Current().GetInt(key, 0) == 1;
}
