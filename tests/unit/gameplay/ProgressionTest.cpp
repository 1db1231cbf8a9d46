/*
 * Drives Progression::AfterClearedRound through single steps and through one whole game, checking
 * the stage, difficulty and outcome after each cleared round. The state is passed by reference and
 * changed in place, while completion marks live in the preference store and outlast it, so the
 * fixture resets process state before each test.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/Progression.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace {

class ProgressionTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ResetProcessState(); }
    testing_support::TestWorld world;
    // With need at 1, the first clear on a stage is counted and the second moves on.
    RoundOutcome Clear(ProgressionState& s, int need = 1) {
        return Progression::AfterClearedRound(s, need, stage_defaults::EasyStages(),
                                              stage_defaults::NormalStages(),
                                              stage_defaults::HardStages());
    }
};

TEST_F(ProgressionTest, EachStageIsPlayedForTwoRoundsWithTheDefault) {
    ProgressionState s;
    // The starting stage is recorded before any clear, so six clears give seven entries.
    std::vector<int> stageOfRound = {s.CurrentStage};
    for (int round = 0; round < 6; ++round) {
        Clear(s);
        stageOfRound.push_back(s.CurrentStage);
        EXPECT_EQ(s.CardMatches, s.CurrentStage + 2);
    }
    EXPECT_EQ(stageOfRound, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
}

TEST_F(ProgressionTest, EasyStageSevenMovesToNormalStageZeroAndMarksEasyCompleted) {
    // In order: stage 7, 9 matches (stage + 2), one clear already counted, difficulty 0. The next
    // clear therefore ends the stage.
    ProgressionState s{7, 9, 1, 0};
    EXPECT_FALSE(Progression::IsCompleted(Progression::COMPLETED_EASY));
    EXPECT_EQ(Clear(s), RoundOutcome::NextDifficulty);
    EXPECT_EQ(s.CurrentDifficulty, 1);
    EXPECT_EQ(s.CurrentStage, 0);
    EXPECT_EQ(s.CardMatches, 2);
    EXPECT_EQ(s.LevelsForGrow, 0);
    EXPECT_TRUE(Progression::IsCompleted(Progression::COMPLETED_EASY));
    EXPECT_EQ(stage_defaults::NormalStages()[0], engine::Vector2(3, 2));
}

TEST_F(ProgressionTest, AdvanceStageTenIsWonAndMarksAdvanceCompleted) {
    ProgressionState s{10, 12, 1, 2};
    EXPECT_EQ(Clear(s), RoundOutcome::Won);
    EXPECT_TRUE(Progression::IsCompleted(Progression::COMPLETED_ADVANCE));
    // Winning marks the difficulty just finished and doesn't fill in the ones below it.
    EXPECT_FALSE(Progression::IsCompleted(Progression::COMPLETED_NORMAL));
}

TEST_F(ProgressionTest, AGameBegunOnEasyRunsThroughEveryStageOfAllThreeDifficulties) {
    ProgressionState s;
    int rounds = 1;  // the first board
    std::vector<int> boardsPerDifficulty(3, 0);
    boardsPerDifficulty[0] = 1;
    RoundOutcome o;
    // After each call the state describes the next board, so that board is counted under its new
    // difficulty. The winning clear brings no board and isn't counted.
    while ((o = Clear(s)) != RoundOutcome::Won) {
        ++rounds;
        ++boardsPerDifficulty[static_cast<size_t>(s.CurrentDifficulty)];
        ASSERT_LT(rounds, 1000);
    }
    // Two boards per stage: 8 easy stages give 16, and 11 stages in each of the others give 22, 60
    // in total.
    EXPECT_EQ(boardsPerDifficulty, (std::vector<int>{16, 22, 22}));
    EXPECT_EQ(rounds, 60);
    for (const char* key : {Progression::COMPLETED_EASY, Progression::COMPLETED_NORMAL,
                            Progression::COMPLETED_ADVANCE})
        EXPECT_TRUE(Progression::IsCompleted(key)) << key;
}

TEST_F(ProgressionTest, NeedLevelsForGrowZeroGrowsEveryRound) {
    ProgressionState s;
    EXPECT_EQ(Clear(s, 0), RoundOutcome::Grew);
    EXPECT_EQ(s.CurrentStage, 1);
}

TEST_F(ProgressionTest, OnlyAStoredOneCountsAsCompleted) {
    // 2 and -1 would pass a plain nonzero test, so they prove the comparison is with exactly 1.
    for (int stored : {0, 2, -1, 1}) {
        engine::PlayerPrefs::Current().SetInt(Progression::COMPLETED_NORMAL, stored);
        EXPECT_EQ(Progression::IsCompleted(Progression::COMPLETED_NORMAL), stored == 1) << stored;
    }
}

}  // namespace
