#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::WriteWav;
using testing_support::TempFolder;

namespace {

// SDL's dummy driver (a device that mixes into nothing), opened afresh, with a short hold; the
// driver and the hold as they were afterwards.
class OnTheDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) _driver = d;
        AudioDevice::Close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::SetHoldSeconds(HOLD);
        if (!AudioDevice::EnsureOpen()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    }
    void TearDown() override {
        AudioDevice::Close();
        AudioDevice::SetWanted(true);
        AudioDevice::SetHoldSeconds(-1);
        AudioDevice::SetPlatform({});
        if (_driver.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _driver.c_str(), 1);
        }
    }
    // Asks the device to close until it has and its closing is over (or five seconds have gone
    // by): true when it closed.
    static bool WaitUntilClosed() {
        for (int i = 0; i < 500 && (AudioDevice::IsRunning() || AudioDevice::IsClosing()); ++i) {
            AudioDevice::CloseWhenSilent();
            SDL_Delay(10);
        }
        return !AudioDevice::IsRunning() && !AudioDevice::IsClosing();
    }

    static constexpr double HOLD = 0.05;
    TempFolder folder;
    std::string _driver;
};

// The web page's platform: SDL's driver needs no choosing, and with no threads the output closes
// on the caller's own thread, then opens again for the next sound.
TEST_F(OnTheDummyDevice, APlatformWithoutThreadsClosesTheOutputAtOnce) {
    testing_support::TestWorld world;
    int choices = 0;
    AudioDevice::Close();
    AudioDevice::SetPlatform(
        {.ChooseDriver = [&] { return ++choices, true; }, .CloseOnThread = false});
    ASSERT_TRUE(AudioDevice::EnsureOpen());
    EXPECT_EQ(choices, 1);
    auto click = AudioClip::LoadFromFile(WriteWav(folder, "click.wav", 22050, 441));
    ASSERT_NE(click, nullptr) << world.Log().All();
    AudioDevice::Play(click->Chunk(), 1, false);
    ASSERT_TRUE(AudioDevice::IsRunning());
    for (int i = 0; i < 100 && AudioDevice::IsRunning(); ++i) {
        AudioDevice::CloseWhenSilent();
        EXPECT_FALSE(AudioDevice::IsClosing()) << "closed on this thread, nothing left closing";
        SDL_Delay(10);
    }
    ASSERT_FALSE(AudioDevice::IsRunning());
    const uint64_t reopened = AudioDevice::Reopenings();
    EXPECT_TRUE(AudioDevice::IsActive(AudioDevice::Play(click->Chunk(), 1, false)));
    EXPECT_EQ(AudioDevice::Reopenings(), reopened + 1);
}

// A platform with no driver to try opens no device, and says so once.
TEST_F(OnTheDummyDevice, APlatformWithNoDriverToTryPlaysSilently) {
    testing_support::TestWorld world;
    AudioDevice::Close();
    AudioDevice::SetPlatform({.ChooseDriver = [] { return false; }});
    EXPECT_FALSE(AudioDevice::EnsureOpen());
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_NE(world.Log().All().find("plays silently"), std::string::npos) << world.Log().All();
}

TEST_F(OnTheDummyDevice, ASilentDeviceClosesAfterItsHoldAndOpensAgainForTheNextSound) {
    testing_support::TestWorld world;
    auto click = AudioClip::LoadFromFile(WriteWav(folder, "click.wav", 22050, 441));
    ASSERT_NE(click, nullptr) << world.Log().All();
    ASSERT_TRUE(AudioDevice::IsRunning());
    // Within the hold it stays open and asks to be asked again before the hold is over.
    const double wait = AudioDevice::CloseWhenSilent();
    EXPECT_TRUE(AudioDevice::IsRunning());
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, HOLD);
    // Closing waits for SDL's mixing thread: not on the caller's thread.
    for (int i = 0; i < 100 && AudioDevice::IsRunning(); ++i) {
        AudioDevice::CloseWhenSilent();
        SDL_Delay(10);
    }
    ASSERT_FALSE(AudioDevice::IsRunning());
    EXPECT_TRUE(AudioDevice::IsClosing()) << "SDL's dummy driver drains for twice its buffer";
    // A sound asked for meanwhile is heard once the device has closed and opened again.
    const uint64_t reopenedBefore = AudioDevice::Reopenings();
    EXPECT_EQ(AudioDevice::Play(click->Chunk(), 1, false).channel, -1);
    for (int i = 0; i < 500 && AudioDevice::IsClosing(); ++i) SDL_Delay(10);
    EXPECT_GT(AudioDevice::CloseWhenSilent(), 0);
    EXPECT_TRUE(AudioDevice::IsRunning()) << "the sound that waited plays now";
    EXPECT_EQ(AudioDevice::Reopenings(), reopenedBefore + 1);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(std::isinf(AudioDevice::CloseWhenSilent())) << "closed: nothing to ask again for";
    // Still the game's device: the clip decoded for it is good, and the next sound opens it.
    EXPECT_TRUE(AudioDevice::IsOpen());
    ASSERT_NE(click->Chunk(), nullptr);
    const uint64_t reopened = AudioDevice::Reopenings();
    const AudioHandle handle = AudioDevice::Play(click->Chunk(), 1, /*loop=*/true);
    EXPECT_TRUE(AudioDevice::IsRunning());
    EXPECT_EQ(AudioDevice::Reopenings(), reopened + 1);
    EXPECT_TRUE(AudioDevice::IsActive(handle));
    // A sound that goes on keeps it open past the hold.
    SDL_Delay(static_cast<Uint32>(HOLD * 3 * 1000));
    AudioDevice::CloseWhenSilent();
    EXPECT_TRUE(AudioDevice::IsRunning());
    AudioDevice::Stop(handle);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_FALSE(AudioDevice::IsActive(handle));
    EXPECT_EQ(world.Log().Lines().size(), 0u) << world.Log().All();
}

TEST_F(OnTheDummyDevice, MusicTurnedDownLetsTheDeviceCloseAndStartsAgainWhenTurnedUp) {
    testing_support::TestWorld world;
    auto music = AudioClip::StreamFromFile(WriteWav(folder, "music.wav", 22050, 22050 * 2));
    ASSERT_NE(music, nullptr) << world.Log().All();
    GameObject* owner = GameObject::Create("Music");
    auto* source = owner->AddComponent<AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->SetMute(true);  // music switched off: the stream runs at volume 0
    source->Play();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(source->IsPlaying()) << "the looping music still stands";
    source->SetMute(false);
    EXPECT_TRUE(AudioDevice::IsRunning());
    EXPECT_NE(Mix_PlayingMusic(), 0);
    // Heard, it keeps the device open, and while it alone plays (looping) nothing will fall
    // silent by itself: no frame is asked for on its account.
    SDL_Delay(static_cast<Uint32>(HOLD * 3 * 1000));
    EXPECT_TRUE(std::isinf(AudioDevice::CloseWhenSilent()));
    EXPECT_TRUE(AudioDevice::IsRunning());
    source->Stop();
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(OnTheDummyDevice, ARunThatWantsNoSoundOpensNoDeviceAndSaysNothing) {
    AudioDevice::SetWanted(false);
    EXPECT_FALSE(AudioDevice::IsOpen());
    testing_support::TestWorld world;
    auto clip = AudioClip::LoadFromFile(WriteWav(folder, "card.wav", 22050, 11025));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(AudioDevice::EnsureOpen());
    EXPECT_FALSE(AudioDevice::IsRunning());
    EXPECT_NEAR(clip->Length(), 0.5, 1e-4);
    EXPECT_EQ(clip->Chunk(), nullptr);
    EXPECT_EQ(world.Log().Lines().size(), 0u) << world.Log().All();
    AudioDevice::SetWanted(true);
    EXPECT_TRUE(AudioDevice::EnsureOpen());
}

// A sound server's look-up on a made-up system: its environment and the paths that exist.
struct ServerCase {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> paths;
    bool answers;
};

template <typename Lookup>
bool Ask(const ServerCase& c, Lookup lookup) {
    const auto env = [&c](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const auto exists = [&c](const std::string& path) { return c.paths.count(path) > 0; };
    return lookup(env, exists);
}

// Where no PulseAudio server can answer, SDL is not let near libpulse: once loaded it stays.
TEST(PulseServer, AnswersWhereAClientWouldFindOne) {
    const std::string uid = std::to_string(getuid());
    const ServerCase cases[] = {
        {"a named socket that exists",
         {{"PULSE_SERVER", "unix:/tmp/p/native"}},
         {"/tmp/p/native"},
         true},
        {"a named socket that does not", {{"PULSE_SERVER", "unix:/nowhere/native"}}, {}, false},
        {"a named socket that does not, though a usual one does",
         {{"PULSE_SERVER", "/nowhere/native"}, {"XDG_RUNTIME_DIR", "/run/x"}},
         {"/run/x/pulse/native", "/usr/bin/pulseaudio"},
         false},
        {"a network server", {{"PULSE_SERVER", "tcp:sound.example:4713"}}, {}, true},
        {"a list: the second one exists",
         {{"PULSE_SERVER", "{abc}unix:/nowhere/native /tmp/p/native"}},
         {"/tmp/p/native"},
         true},
        {"none named, the session's socket",
         {{"XDG_RUNTIME_DIR", "/run/x"}},
         {"/run/x/pulse/native"},
         true},
        {"none named, the runtime path's socket",
         {{"PULSE_RUNTIME_PATH", "/tmp/rt"}},
         {"/tmp/rt/native"},
         true},
        {"none named, the user's socket", {}, {"/run/user/" + uid + "/pulse/native"}, true},
        {"none named, the system's server", {}, {"/run/pulse/native"}, true},
        {"none named, no socket, a daemon to start", {}, {"/usr/bin/pulseaudio"}, true},
        {"none named, no socket, no daemon", {{"XDG_RUNTIME_DIR", "/run/x"}}, {"/run/x"}, false},
    };
    for (const ServerCase& c : cases) EXPECT_EQ(Ask(c, PulseServerMayAnswer), c.answers) << c.what;
}

TEST(AudioDrivers, WhatLeadsToAnAbsentServerIsLeftOut) {
    const std::vector<std::string> compiled = {"pulseaudio", "alsa", "sndio", "pipewire",
                                               "dsp",        "disk", "dummy"};
    struct Case {
        bool pulse, card, pipeWire;
        std::optional<std::string> tried;
    };
    const Case cases[] = {
        {true, true, true, std::nullopt},
        {true, false, false, std::nullopt},
        {false, true, true, "alsa,sndio,pipewire,dsp"},
        {false, true, false, "alsa,sndio,dsp"},
        {false, false, true, "pipewire,dsp"},
        {false, false, false, "dsp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioDriversToTry(compiled, c.pulse, c.card, c.pipeWire), c.tried)
            << "server " << c.pulse << ", card " << c.card << ", PipeWire " << c.pipeWire;
    }
    EXPECT_EQ(AudioDriversToTry({"pulseaudio", "dummy"}, false, false, false), "")
        << "nothing left to try";

    EXPECT_TRUE(SoundCardPresent({"controlC0", "pcmC0D0c", "pcmC0D0p", "timer"}));
    EXPECT_FALSE(SoundCardPresent({"controlC0", "pcmC0D0c", "seq", "timer"}))
        << "a card that only records plays nothing";
    EXPECT_FALSE(SoundCardPresent({}));
}

TEST(PipeWireServer, AnswersWhereItsSocketIs) {
    const std::string uid = std::to_string(getuid());
    const ServerCase cases[] = {
        {"the session's socket", {{"XDG_RUNTIME_DIR", "/run/x"}}, {"/run/x/pipewire-0"}, true},
        {"the user's socket", {}, {"/run/user/" + uid + "/pipewire-0"}, true},
        {"a named remote",
         {{"PIPEWIRE_REMOTE", "other"}, {"PIPEWIRE_RUNTIME_DIR", "/tmp/pw"}},
         {"/tmp/pw/other", "/tmp/pw/pipewire-0"},
         true},
        {"a named remote that is not there",
         {{"PIPEWIRE_REMOTE", "other"}, {"XDG_RUNTIME_DIR", "/run/x"}},
         {"/run/x/pipewire-0"},
         false},
        {"a remote's path", {{"PIPEWIRE_REMOTE", "/tmp/pw/sock"}}, {"/tmp/pw/sock"}, true},
        {"no socket", {{"XDG_RUNTIME_DIR", "/run/x"}}, {"/run/x", "/run/x/pulse/native"}, false},
    };
    for (const ServerCase& c : cases) {
        EXPECT_EQ(Ask(c, PipeWireServerMayAnswer), c.answers) << c.what;
    }
}

}  // namespace
