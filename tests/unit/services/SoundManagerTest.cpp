/*
 * Covers sound requests and the stored switches separately. The first fixture listens to
 * SoundManager's events and compares what arrives with what was asked, and a plain test raises
 * events without that fixture. The second fixture starts from reset process state and checks how
 * GameScores maps stored integers to on and off.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Connections.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/GameScores.h"
#include "services/SoundManager.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

using UITemplate::GameScores;
using UITemplate::SoundManager;

namespace {

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        heard += SoundManager::OnPlaySoundAction.Connect(
            [this](SoundType s, float v, bool l) { plays.emplace_back(s, v, l); });
        heard +=
            SoundManager::OnSetMusicVolumeAction.Connect([this](float v) { music.push_back(v); });
    }
    std::vector<std::tuple<SoundType, float, bool>> plays;
    std::vector<float> music;
    // Declared last so that the connections go first on destruction, before the vectors their
    // callbacks append to.
    engine::Connections heard;
};

TEST_F(SoundManagerTest, RequestsReachTheListenerWithVolumeAndLoopFlag) {
    // Leaving out the volume gives 1.0, and of these four calls only PlaySoundLooping sets the
    // loop flag.
    SoundManager::Play(SoundType::Money);
    SoundManager::Play(SoundType::Wheel, 0.2f);
    SoundManager::PlaySoundLooping(SoundType::Button, 0.5f);
    SoundManager::Play(SoundType::BackButton, 0.3f);
    using T = std::tuple<SoundType, float, bool>;
    EXPECT_EQ(plays, (std::vector<T>{
                         T{SoundType::Money, 1.0f, false}, T{SoundType::Wheel, 0.2f, false},
                         T{SoundType::Button, 0.5f, true}, T{SoundType::BackButton, 0.3f, false}}));
}

TEST_F(SoundManagerTest, MusicVolumeIgnoresTheFadeTime) {
    SoundManager::SetMusicVolume(0.3f, 5.0f);
    SoundManager::SetMusicVolume(1.0f);
    // The listener gets the target volume at once: the call with a fade of 5 seconds yields a
    // single 0.3, with no steps in between.
    EXPECT_EQ(music, (std::vector<float>{0.3f, 1.0f}));
}

TEST(SoundManagerHub, RaisingWithNobodyListeningDoesNothing) {
    EXPECT_NO_THROW(SoundManager::SetMute(true));
    EXPECT_NO_THROW(SoundManager::PlayMusic(MusicType::Default));
    EXPECT_NO_THROW(SoundManager::StopSoundLooping(SoundType::Wheel));
    EXPECT_NO_THROW(SoundManager::SetSoundVolume(0.1f));
}

class GameScoresTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ResetProcessState(); }
    testing_support::TestWorld world;
};

TEST_F(GameScoresTest, AnEmptyStoreReadsEverySwitchOn) {
    EXPECT_TRUE(GameScores::IsSound());
    EXPECT_TRUE(GameScores::IsMusic());
    EXPECT_TRUE(GameScores::IsPersonalized());
}

TEST_F(GameScoresTest, SwitchesAreStoredAsOneAndZero) {
    GameScores::SetIsMusic(false);
    // The fallback of -9 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("IsMusic", -9), 0);
    EXPECT_FALSE(GameScores::IsMusic());
    GameScores::SetIsMusic(true);
    EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("IsMusic", -9), 1);
    EXPECT_TRUE(GameScores::IsMusic());
    GameScores::SetIsSound(false);
    EXPECT_FALSE(GameScores::IsSound());
    EXPECT_TRUE(GameScores::IsMusic());
}

TEST_F(GameScoresTest, AnyStoredValueOtherThanOneReadsOff) {
    // Only 1 means on, so 2 and -1 read as off just like 0. A missing key is different: the empty
    // store above reads as on.
    for (int v : {0, 2, -1}) {
        engine::PlayerPrefs::Current().SetInt("IsSound", v);
        engine::PlayerPrefs::Current().SetInt("result_gdpr_sdk", v);
        EXPECT_FALSE(GameScores::IsSound()) << v;
        EXPECT_FALSE(GameScores::IsPersonalized()) << v;
    }
}

}  // namespace
