/*
 * Puts the score component through its start, added points, a new best, the upper limit of the
 * score and a second instance. Tests build it with Make, which lets one frame pass, and then
 * compare its fields, the stored preference and the values collected from the two score events. A
 * stored best has to be written before Make, because it is picked up when the component starts.
 * The events and preferences are shared by the whole process, so the state is reset before the
 * listeners are attached.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Connections.h"
#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/ScoreManager.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace {

class ScoreManagerTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetProcessState();
        heard += ScoreManager::ScoreUpdated.Connect([this](int s) { scores.push_back(s); });
        heard += ScoreManager::HighscoreUpdated.Connect([this](int s) { highs.push_back(s); });
    }
    ScoreManager* Make() {
        auto* sm = engine::GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        world.Step();
        return sm;
    }
    testing_support::TestWorld world;
    std::vector<int> scores, highs;
    // Declared after the vectors and therefore destroyed before them, so the connections go first
    // and the lists they write to go last.
    engine::Connections heard;
};

TEST_F(ScoreManagerTest, AnnouncesTheStoredBestScoreBeforeTheFirstFrame) {
    engine::PlayerPrefs::Current().SetInt(ScoreManager::HIGHSCORE, 40);
    ScoreManager* sm = Make();
    EXPECT_EQ(sm->HighScore, 40);
    EXPECT_EQ(scores, std::vector<int>{0});
    EXPECT_EQ(highs, std::vector<int>{40});
}

TEST_F(ScoreManagerTest, ExceedingTheBestScoreStoresItAtOnce) {
    engine::PlayerPrefs::Current().SetInt(ScoreManager::HIGHSCORE, 10);
    ScoreManager* sm = Make();
    // 6 stays below the stored 10 and 12 passes it, so only the second call raises the mark,
    // writes the preference and announces a best. No frame is stepped in between.
    sm->AddScore(6);
    EXPECT_FALSE(sm->HasNewHighScore);
    sm->AddScore(6);
    EXPECT_TRUE(sm->HasNewHighScore);
    EXPECT_EQ(engine::PlayerPrefs::Current().GetInt(ScoreManager::HIGHSCORE, 0), 12);
    EXPECT_EQ(scores, (std::vector<int>{0, 6, 12}));
    EXPECT_EQ(highs, (std::vector<int>{10, 12}));
    sm->Reset();  // a restart reads the best score back
    EXPECT_EQ(sm->Score, 0);
    EXPECT_EQ(sm->HighScore, 12);
}

TEST_F(ScoreManagerTest, AddingZeroAtTheBestScoreClearsTheNewBestMark) {
    ScoreManager* sm = Make();
    sm->AddScore(5);
    ASSERT_TRUE(sm->HasNewHighScore);
    // The score stays at 5, which equals the best but does not exceed it. The mark describes the
    // latest addition, not the whole game.
    sm->AddScore(0);
    EXPECT_FALSE(sm->HasNewHighScore);
    EXPECT_EQ(sm->HighScore, 5);
}

TEST_F(ScoreManagerTest, ANegativeStoredBestStaysUntilBeaten) {
    engine::PlayerPrefs::Current().SetInt(ScoreManager::HIGHSCORE, -5);
    ScoreManager* sm = Make();
    // The best is compared as stored, not against zero: -7 is below -5 and changes nothing, while
    // -7 + 3 = -4 is above it and becomes the new best.
    sm->AddScore(-7);
    EXPECT_EQ(sm->HighScore, -5);
    EXPECT_FALSE(sm->HasNewHighScore);
    sm->AddScore(3);
    EXPECT_EQ(sm->HighScore, -4);
}

TEST_F(ScoreManagerTest, PointsAddedNearTheLargestScoreStopThereInsteadOfWrapping) {
    ScoreManager* sm = Make();
    // Leaves room for just 5 more points, so adding 100 would overflow an int, which is undefined
    // in C++. The sum has to be limited before it is formed.
    sm->AddScore(std::numeric_limits<int>::max() - 5);
    sm->AddScore(100);
    EXPECT_EQ(sm->Score, std::numeric_limits<int>::max());
    EXPECT_EQ(sm->HighScore, std::numeric_limits<int>::max());
    sm->AddScore(1);
    EXPECT_EQ(sm->Score, std::numeric_limits<int>::max());
}

TEST_F(ScoreManagerTest, UpdateHighScoreNotAboveTheBestChangesNothing) {
    ScoreManager* sm = Make();
    sm->UpdateHighScore(9);
    // Drops the announcements up to the first 9, so the empty list at the end speaks only for the
    // equal 9 and the lower 3.
    highs.clear();
    sm->UpdateHighScore(9);
    sm->UpdateHighScore(3);
    EXPECT_EQ(sm->HighScore, 9);
    EXPECT_TRUE(highs.empty());
}

TEST_F(ScoreManagerTest, ASecondManagerRemovesItsOwnObject) {
    ScoreManager* first = Make();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<ScoreManager>();
    // The frame lets the removal take effect. The whole second object must be gone, not just its
    // component, and the first stays the instance.
    world.Step();
    EXPECT_EQ(ScoreManager::Instance, first);
    EXPECT_EQ(world.GetScene().FindByPath("Second"), nullptr);
    EXPECT_TRUE(first->GetGameObject()->KeepsAcrossLoads());
}

}  // namespace
