/*
 * Checks that sound files load as clips with the right name and length, both decoded whole and
 * streamed, and that bad files give null with a log line. Some tests run with whatever sound
 * device the machine has, so they ask for a decoded chunk only when one is open. The
 * WithoutSoundDevice fixture forces the silent case, where a clip still has its length but no
 * chunk. Expected lengths come from the sample count divided by the sample rate.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::WavBytes;
using audio_test::WriteWav;
using testing_support::TempFolder;

namespace {

// Opens the sound device (or fails to, with its one log line) before the log is watched.
void OpenDeviceFirst(testing_support::TestWorld& world) {
    AudioDevice::EnsureOpen();
    world.Log().Clear();
}

TEST(AudioClip, LoadsAWavFileWithItsNameAndLength) {
    testing_support::TestWorld world;
    TempFolder folder;
    // 5513 samples at 11025 a second last 0.50005 s, well within the 0.01 allowed below.
    const auto file = WriteWav(folder, "chime.wav", 11025, 5513);
    auto clip = AudioClip::LoadFromFile(file);
    ASSERT_NE(clip, nullptr) << world.Log().All();
    EXPECT_EQ(clip->Name(), "chime");
    EXPECT_NEAR(clip->Length(), 0.5, 0.01);
    if (AudioDevice::IsOpen()) {
        EXPECT_NE(clip->Chunk(), nullptr);
    }
}

TEST(AudioClip, TheGamesSoundsLoad) {
    testing_support::TestWorld world;
    // Without this, a machine with no sound would log its failed opening during the loads, and the
    // check for an empty log at the end would fail.
    OpenDeviceFirst(world);
    struct Expected {
        const char* Name;
        const char* Extension;  // the music is OGG Vorbis too, for the web build
        float Min, Max;
    };
    // Min and Max are seconds. Both music files share one range, so neither format may be cut
    // short.
    for (const Expected& e :
         {Expected{"button", ".wav", 0.02f, 0.3f}, Expected{"card", ".wav", 0.03f, 0.4f},
          Expected{"match", ".wav", 0.2f, 1.5f}, Expected{"nextlevel", ".wav", 0.3f, 2},
          Expected{"music", ".wav", 25, 35}, Expected{"music", ".ogg", 25, 35}}) {
        auto clip = AudioClip::LoadFromFile(std::string(GP_SOURCE_DIR) + "/assets/sounds/" +
                                            e.Name + e.Extension);
        ASSERT_NE(clip, nullptr) << e.Name << world.Log().All();
        EXPECT_EQ(clip->Name(), e.Name);
        EXPECT_GE(clip->Length(), e.Min) << e.Name;
        EXPECT_LE(clip->Length(), e.Max) << e.Name;
        auto streamed = AudioClip::StreamFromFile(std::string(GP_SOURCE_DIR) + "/assets/sounds/" +
                                                  e.Name + e.Extension);
        ASSERT_NE(streamed, nullptr) << e.Name << world.Log().All();
        EXPECT_TRUE(streamed->Streamed());
        // A streamed clip has no decoded chunk even with a device open, yet its length must agree
        // with the decoded clip's.
        EXPECT_EQ(streamed->Chunk(), nullptr);
        EXPECT_NEAR(streamed->Length(), clip->Length(), 0.01) << e.Name;
    }
    EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().All();
}

TEST(AudioClip, AMissingOrCorruptFileGivesNullAndOneLineNamingIt) {
    testing_support::TestWorld world;
    OpenDeviceFirst(world);
    TempFolder folder;
    std::vector<char> torn = WavBytes(11025, 1000);
    // Twenty bytes end inside the WAV header, before any samples.
    TempFolder::WriteFile(folder / "torn.wav", std::string(torn.begin(), torn.begin() + 20));
    TempFolder::WriteFile(folder / "junk.ogg", std::string(300, 'x'));
    for (const auto& file : {folder / "torn.wav", folder / "junk.ogg", folder / "absent.wav"}) {
        for (const bool streamed : {false, true}) {
            // Cleared for each of the six attempts, so that the count of one line belongs to this
            // file and this way of loading.
            world.Log().Clear();
            EXPECT_EQ(streamed ? AudioClip::StreamFromFile(file) : AudioClip::LoadFromFile(file),
                      nullptr)
                << file << (streamed ? " streamed" : "");
            EXPECT_EQ(world.Log().Lines().size(), 1u) << world.Log().All();
            EXPECT_TRUE(world.Log().Contains(file.string())) << world.Log().All();
        }
    }
}

// The no-device path: a driver that does not exist stands for a machine without sound.
class WithoutSoundDevice : public testing::Test {
protected:
    void SetUp() override {
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) _driver = d;
        // SDL reads the variable when its audio starts, so a device left open by an earlier test
        // would go on with the old driver.
        AudioDevice::Close();
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    void TearDown() override {
        // Closed before the variable is put back, so the next test opens its device with the
        // driver it would have had.
        AudioDevice::Close();
        if (_driver.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _driver.c_str(), 1);
        }
    }

private:
    // The driver named before the test, copied because setenv may invalidate getenv's pointer;
    // empty if none was set.
    std::string _driver;
};

TEST_F(WithoutSoundDevice, ClipsStillKnowTheirLengthAndCorruptOnesAreStillRefused) {
    testing_support::TestWorld world;
    TempFolder folder;
    auto clip = AudioClip::LoadFromFile(WriteWav(folder, "tone.wav", 22050, 11025));
    ASSERT_NE(clip, nullptr) << world.Log().All();
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_NEAR(clip->Length(), 0.5, 1e-4);
    EXPECT_EQ(clip->Chunk(), nullptr);
    TempFolder::WriteFile(folder / "junk.wav", std::string(100, 'j'));
    EXPECT_EQ(AudioClip::LoadFromFile(folder / "junk.wav"), nullptr);
    EXPECT_TRUE(world.Log().Contains("neither WAV nor Ogg"));
}

TEST_F(WithoutSoundDevice, OggLengthIsReadFromItsPages) {
    testing_support::TestWorld world;
    // The first page with the identification header, then a last page at sample 66150.
    std::vector<char> ogg;
    // Appends a 27-byte Ogg page header: "OggS", version, flags, the granule position (the samples
    // up to the end of this page) as eight bytes, lowest first, then 13 zeros. 66150 is 0x10266,
    // so its bytes run 66 02 01 and five zeros.
    auto page = [&](uint64_t granule) {
        const char head[] = {'O', 'g', 'g', 'S', 0, 0};
        ogg.insert(ogg.end(), head, head + 6);
        for (int i = 0; i < 8; ++i) ogg.push_back(static_cast<char>((granule >> (8 * i)) & 0xFF));
        ogg.insert(ogg.end(), 13, 0);  // serial, sequence, checksum, segment count
    };
    page(0);
    // Packet type 1, "vorbis", a four-byte version of 0 and one channel; the sample rate must
    // follow directly, again lowest byte first.
    const char id[] = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    ogg.insert(ogg.end(), id, id + sizeof id);
    for (int i = 0; i < 4; ++i) ogg.push_back(static_cast<char>((22050 >> (8 * i)) & 0xFF));
    ogg.insert(ogg.end(), 40, 0);
    page(66150);
    ogg.insert(ogg.end(), 10, 0);
    auto clip = AudioClip::LoadFromMemory(ogg.data(), ogg.size(), "loop", "memory");
    ASSERT_NE(clip, nullptr) << world.Log().All();
    // 66150 samples at 22050 a second: the last page's position gives the length, with no audio
    // data in the stream to decode.
    EXPECT_FLOAT_EQ(clip->Length(), 3);
}

}  // namespace
