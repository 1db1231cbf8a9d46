// The widget gallery renders headless into a PNG of the screen's size that shows its parts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GalleryApp.h"
#include "engine/image/SpriteLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

TEST(Gallery, HeadlessRunWritesAScreenshot) {
    testing_support::LogCapture log;
    testing_support::TempFolder folder;  // its own folder: parallel runs never share the file
    const auto path = folder / "gallery.png";
    app::GalleryOptions o;
    o.Headless = true;
    o.Screenshot = path.string();
    o.Frames = 3;
    o.Width = 270;
    o.Height = 480;
    ASSERT_EQ(app::RunGallery(o), 0) << log.All();
    auto shot = engine::SpriteLoader::LoadTexture(path.string());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 270);
    EXPECT_EQ(shot->Height(), 480);
    // The top of the evening gradient, and the white panel of scripts in the upper half.
    const engine::Color sky = shot->GetPixel(3, 3);
    EXPECT_NEAR(sky.b, 0x4B / 255.0f, 0.05f);
    int panel = 0;
    for (int y = 0; y < 240; ++y) panel += shot->GetPixel(135, y).r > 0.9f ? 1 : 0;
    EXPECT_GT(panel, 40);
}
