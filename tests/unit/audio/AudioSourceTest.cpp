/*
 * Checks how an audio source treats play requests: volume, mute, looping, activation, streaming,
 * and requests made without a clip or a sound device. Each test builds a Rig and makes its clips
 * from WAV files in the Rig's folder; the requests then show up in the list its world records,
 * while IsPlaying follows the world's steps. Most checks therefore need no device, and the
 * streaming test asks SDL_mixer directly only once it knows that one is open. The last test swaps
 * the SDL driver variable and puts it back.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::WriteWav;
using testing_support::TempFolder;

namespace {

// The frame count is the length times 22050, cut to a whole number: 0.5 seconds give 11025 frames.
// The clip takes its name from the file, which is how the recorded plays can be told apart.
std::shared_ptr<AudioClip> Clip(const TempFolder& folder, const char* name, float seconds) {
    return AudioClip::LoadFromFile(
        WriteWav(folder, std::string(name) + ".wav", 22050, static_cast<int>(seconds * 22050)));
}

// Sounds are watched through the test world's recording of them.
struct Rig {
    // Members are initialised in the order they are declared, so the world exists before the
    // object is created and the owner before its component. Keep that order when adding a member.
    TempFolder folder;
    testing_support::TestWorld world{0.1};
    const std::vector<AudioPlay>& Plays() const { return world.Sounds(); }
    GameObject* owner = GameObject::Create("GameController");
    AudioSource* source = owner->AddComponent<AudioSource>();
};

TEST(AudioSource, PlayOneShotIsRecordedWithTheScaledVolume) {
    Rig rig;
    auto card = Clip(rig.folder, "card", 0.2f);
    ASSERT_NE(card, nullptr);
    rig.source->SetVolume(0.5f);
    // The recorded volume is the source's volume times the scale: 0.5 * 0.2 = 0.1. The next call
    // gives no scale and is recorded at the full 0.5.
    rig.source->PlayOneShot(card, 0.2f);
    rig.source->PlayOneShot(card);
    ASSERT_EQ(rig.Plays().size(), 2u);
    const AudioPlay& first = rig.Plays()[0];
    EXPECT_EQ(first.clip, "card");
    EXPECT_FLOAT_EQ(first.volume, 0.1f);
    EXPECT_EQ(first.source, "GameController");
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.muted);
    EXPECT_FLOAT_EQ(rig.Plays()[1].volume, 0.5f);
    EXPECT_EQ(rig.source->PlayRequests(), 2);
    EXPECT_FALSE(rig.source->IsPlaying()) << "one-shots are not the source's own clip";
}

TEST(AudioSource, AMutedSourceStillTakesAndCountsEveryRequest) {
    Rig rig;
    auto click = Clip(rig.folder, "button", 0.1f);
    rig.source->SetMute(true);
    rig.source->SetClip(click);
    rig.source->PlayOneShot(click, 0.7f);
    rig.source->Play();
    ASSERT_EQ(rig.Plays().size(), 2u);
    EXPECT_TRUE(rig.Plays()[0].muted);
    // Mute is recorded as a flag of its own and does not turn the volume to zero.
    EXPECT_FLOAT_EQ(rig.Plays()[0].volume, 0.7f);
    EXPECT_TRUE(rig.Plays()[1].muted);
    EXPECT_FALSE(rig.Plays()[1].oneShot);
    EXPECT_EQ(rig.source->PlayRequests(), 2);
    EXPECT_TRUE(rig.source->IsPlaying()) << "a muted clip plays on, silently";
}

TEST(AudioSource, PlayRunsForTheClipsLengthUnlessItLoopsOrIsStopped) {
    Rig rig;
    rig.source->SetClip(Clip(rig.folder, "match", 0.5f));
    rig.source->Play();
    EXPECT_TRUE(rig.source->IsPlaying());
    // A step is 0.1 seconds, so four steps reach 0.4 of the clip's 0.5 seconds and two more reach
    // 0.6, past its end.
    rig.world.Step(4);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.world.Step(2);
    EXPECT_FALSE(rig.source->IsPlaying());

    rig.source->SetLoop(true);
    rig.source->Play();
    // Twenty steps are 2 seconds, four times the clip's length, so only the loop can keep it
    // playing.
    rig.world.Step(20);
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_TRUE(rig.Plays().back().loop);
    rig.source->Stop();
    EXPECT_FALSE(rig.source->IsPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsTheClipWhenActivated) {
    Rig rig;
    auto music = Clip(rig.folder, "music", 1);
    GameObject* holder = GameObject::Create("Music");
    // Switched off before the components are added, so that clip, loop and play-on-awake are all
    // set by the time the sources wake.
    holder->SetActive(false);
    auto* playing = holder->AddComponent<AudioSource>();
    playing->SetClip(music);
    playing->SetLoop(true);
    // The second source differs in having play-on-awake turned off; the first one relies on the
    // default being on. Activation must therefore record one play, not two.
    auto* quiet = holder->AddComponent<AudioSource>();
    quiet->SetClip(music);
    quiet->SetPlayOnAwake(false);
    EXPECT_TRUE(rig.Plays().empty());
    holder->SetActive(true);
    ASSERT_EQ(rig.Plays().size(), 1u);
    EXPECT_EQ(rig.Plays()[0].source, "Music");
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    holder->SetActive(false);
    EXPECT_FALSE(playing->IsPlaying()) << "deactivating stops the source";
}

TEST(AudioSource, AStreamedClipPlaysOnTheMusicStreamWithVolumeMuteAndLoop) {
    Rig rig;
    // 11025 frames last half a second, so the twenty steps below run well past the end.
    auto music = AudioClip::StreamFromFile(WriteWav(rig.folder, "music.wav", 22050, 22050 / 2));
    ASSERT_NE(music, nullptr) << rig.world.Log().All();
    rig.source->SetClip(music);
    rig.source->SetLoop(true);
    rig.source->SetVolume(0.5f);
    rig.source->Play();
    ASSERT_EQ(rig.Plays().size(), 1u);
    EXPECT_TRUE(rig.Plays()[0].streamed);
    EXPECT_TRUE(rig.Plays()[0].loop);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.world.Step(20);
    EXPECT_TRUE(rig.source->IsPlaying()) << "a looping stream plays on past its length";
    // Everything above holds without a device as well; the checks from here on read the state of
    // the mixer.
    if (!AudioDevice::IsOpen()) GTEST_SKIP() << "no sound device to check the stream on";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // An argument of -1 asks for the volume without changing it. The mixer's scale ends at 128, so
    // a volume of 0.5 gives 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    rig.source->SetMute(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "muted, the stream goes on unheard";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    rig.source->SetMute(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    // The hook is called by hand, as no real pause happens here. The mixer has to hold the music
    // and then let it go on.
    rig.source->OnApplicationPause(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    rig.source->OnApplicationPause(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    rig.source->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(rig.source->IsPlaying());
}

TEST(AudioSource, RequestsWithoutAClipAreCountedButNotPlayed) {
    Rig rig;
    rig.source->Play();
    rig.source->PlayOneShot(nullptr);
    EXPECT_TRUE(rig.Plays().empty());
    // Of the two calls one is counted and neither is recorded, so the count and the list can
    // differ.
    EXPECT_EQ(rig.source->PlayRequests(), 1);
    EXPECT_TRUE(rig.world.Log().Contains("without a clip"));
}

TEST(AudioSource, VolumeIsClampedToTheUnitRange) {
    Rig rig;
    rig.source->SetVolume(3);
    EXPECT_FLOAT_EQ(rig.source->GetVolume(), 1);
    rig.source->SetVolume(-1);
    EXPECT_FLOAT_EQ(rig.source->GetVolume(), 0);
}

TEST(AudioSource, WithoutASoundDeviceEverythingPlaysSilentlyAfterOneLogLine) {
    std::string driver;
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) driver = d;
    // The device has to be closed before the variable changes, since one that is already open
    // would go on working.
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The Rig lives in its own block, so that it is gone before the device is closed and the
        // driver restored.
        Rig rig;
        auto click = Clip(rig.folder, "button", 0.1f);
        ASSERT_NE(click, nullptr);
        rig.source->SetClip(click);
        rig.source->Play();
        rig.source->PlayOneShot(click, 0.5f);
        auto again = Clip(rig.folder, "card", 0.1f);
        // By now two loads and three plays have met the missing device, and together they may log
        // only one line.
        rig.source->PlayOneShot(again);
        EXPECT_FALSE(AudioDevice::IsOpen());
        EXPECT_EQ(rig.Plays().size(), 3u);
        EXPECT_TRUE(rig.source->IsPlaying());
        EXPECT_EQ(rig.world.Log().Count("No sound device"), 1) << rig.world.Log().All();
        // The count above finds the message once; this shows that nothing else was logged either.
        EXPECT_EQ(rig.world.Log().Lines().size(), 1u) << rig.world.Log().All();
    }
    AudioDevice::Close();
    if (driver.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    }
}

}  // namespace
