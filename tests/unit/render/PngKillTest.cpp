// The share's picture file killed in the middle of a write: whatever moment the process dies,
// the file left behind is a whole picture, the old one or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/image/PngWriter.h"
#include "engine/image/SpriteLoader.h"
#include "engine/image/Texture.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// A picture big enough that writing it takes a while, with a shade that tells the rounds apart.
Texture Picture(int shade) {
    Texture image(540, 960, "screenshot");
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y,
                           Color(((x * 7 + y * 13 + shade) % 256) / 255.0f,
                                 ((x ^ y) % 256) / 255.0f, shade / 255.0f, 1));
    return image;
}

}  // namespace

TEST(PngKill, APictureKilledInTheMiddleOfItsWriteLeavesTheOldOrTheNewPictureWhole) {
    testing_support::TempFolder folder;
    const std::string path = (folder / "screenshot.png").string();
    ASSERT_TRUE(PngWriter::Write(Picture(0), path));
    const uint32_t seed = std::random_device{}();
    std::printf("picture kill seed %u\n", seed);
    SCOPED_TRACE("picture kill seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 1; round <= 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int shade = 1;; ++shade) PngWriter::Write(Picture(shade % 256), path);
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto sprite = SpriteLoader::Load(path, {});
        ASSERT_NE(sprite, nullptr) << "round " << round << ": the picture is torn";
        EXPECT_EQ(sprite->Size(), Vector2(540, 960)) << "round " << round;
        // A killed writer may leave its own unfinished temporary file beside the picture; each
        // round starts from the picture alone.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename() != "screenshot.png") std::filesystem::remove(entry.path());
    }
}
