#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Screen.h"
#include "engine/image/PictureHeader.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// Without a window, a capture of the screen (the share's screenshot) is the scene drawn in
// software and written at once, at the screen's size.
TEST(HeadlessBackend, CapturesTheSceneAsAPictureOfTheScreen) {
    testing_support::TestWorld world;
    const std::filesystem::path shot = world.DataFolder() / "shot.png";
    ASSERT_TRUE(world.Backend().CaptureScreen(shot.string()));
    const auto size = engine::PictureHeader::PngSize(TempFolder::ReadFile(shot));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->Width, static_cast<double>(engine::Screen::Width()));
    EXPECT_EQ(size->Height, static_cast<double>(engine::Screen::Height()));
}

TEST(HeadlessBackend, ACaptureBeforeAnyEngineRunsFailsWithALine) {
    TempFolder folder;
    LogCapture log;
    engine::HeadlessBackend backend;
    EXPECT_FALSE(backend.CaptureScreen((folder / "shot.png").string()));
    EXPECT_TRUE(log.Contains("no engine is running")) << "one line says why";
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

}  // namespace
