// Pictures into sprites: PNG written by the test, SVG rasterised at the size asked for, and
// one log line for a picture that is missing or unreadable.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/PngWriter.h"
#include "engine/image/SpriteLoader.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The process id and the test's name keep parallel runs and neighbouring tests out of each other's
// files. Call it from inside a running test: current_test_info() is null elsewhere. The caller
// removes the folder as its last step.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("gp-sprites-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes exactly as given. The stream closes when the function returns, so
// the file is complete before a loader opens it.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

}  // namespace

TEST(SpriteLoader, ReadsBackAPngWithItsPixelsNameAndBorders) {
    const auto dir = TempDir();
    Texture image(5, 3, "written");
    // Red grows with x and green with y, so all pixels differ and a flipped or transposed picture
    // would show: (4, 0) is full red with no green, (0, 2) full green with no red.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, 1));
    // One clear pixel among opaque ones shows that alpha goes through the file too.
    image.SetPixel(4, 2, Color(0, 0, 0, 0));
    const std::string path = (dir / "card_back.png").string();
    ASSERT_TRUE(PngWriter::Write(image, path));

    SpriteOptions o;
    o.Border = {1, 1, 1, 1};
    o.PixelsPerUnit = 50;
    auto sprite = SpriteLoader::Load(path, o);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "card_back");
    EXPECT_EQ(sprite->Size(), Vector2(5, 3));
    EXPECT_EQ(sprite->Border().Left, 1);
    EXPECT_EQ(sprite->PixelsPerUnit(), 50);
    const auto& tex = *sprite->GetTexture();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Color want = image.GetPixel(x, y), got = tex.GetPixel(x, y);
            // One 8-bit step of slack: red 0.25 is 63.75 out of 255, which has to be stored as a
            // whole number.
            EXPECT_NEAR(got.r, want.r, 1 / 255.0f) << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 1 / 255.0f) << x << "," << y;
            EXPECT_NEAR(got.a, want.a, 1 / 255.0f) << x << "," << y;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SpriteLoader, RasterisesAnSvgAtTheRequestedPixelSize) {
    const auto dir = TempDir();
    const std::string path = (dir / "flag.svg").string();
    // Left half red, right half blue.
    WriteFile(path,
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
      <rect x="0" y="0" width="10" height="10" fill="#FF0000"/>
      <rect x="10" y="0" width="10" height="10" fill="#0000FF"/></svg>)");
    // W and H are the size asked for, and a zero leaves that side open. For the 20 x 10 picture,
    // 64 x 64 scales by the smaller of 3.2 and 6.4 and gives 64 x 32; 40 x 0 scales by 2 and gives
    // 40 x 20; 0 x 0 keeps its own size.
    struct Case {
        int W, H, ExpectW, ExpectH;
    };
    // The picture fits inside the size asked for, keeping its aspect.
    for (const Case c :
         {Case{64, 32, 64, 32}, Case{64, 64, 64, 32}, Case{40, 0, 40, 20}, Case{0, 0, 20, 10}}) {
        auto sprite = SpriteLoader::LoadSvg(path, c.W, c.H);
        ASSERT_NE(sprite, nullptr);
        const Texture& t = *sprite->GetTexture();
        EXPECT_EQ(t.Width(), c.ExpectW);
        EXPECT_EQ(t.Height(), c.ExpectH);
        // Sampled one pixel in from each side, well away from the seam in the middle where red and
        // blue may blend.
        const Color left = t.GetPixel(1, t.Height() / 2),
                    right = t.GetPixel(t.Width() - 2, t.Height() / 2);
        EXPECT_GT(left.r, 0.9f);
        EXPECT_LT(left.b, 0.1f);
        EXPECT_GT(right.b, 0.9f);
        EXPECT_LT(right.r, 0.1f);
    }
    // Load picks SVG by the extension.
    SpriteOptions o;
    // Just the width is set, so the height follows from the aspect: 30 / 20 * 10 = 15.
    o.Width = 30;
    auto byName = SpriteLoader::Load(path, o);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetTexture()->Width(), 30);
    EXPECT_EQ(byName->GetTexture()->Height(), 15);
    EXPECT_EQ(byName->Name(), "flag");
    // On demand at its own size: known before it is decoded, the same pixels once read.
    auto onDemand = SpriteLoader::LoadOnDemand(path);
    ASSERT_NE(onDemand, nullptr);
    const Texture& lazy = *onDemand->GetTexture();
    // This has to come before the GetPixel calls below, since reading a pixel is what decodes the
    // picture.
    EXPECT_FALSE(lazy.Resident());
    EXPECT_EQ(onDemand->Size(), Vector2(20, 10));
    EXPECT_GT(lazy.GetPixel(1, 5).r, 0.9f);
    EXPECT_GT(lazy.GetPixel(18, 5).b, 0.9f);
    std::filesystem::remove_all(dir);
}

// A card's picture is rasterised at the size the screen draws it, when it is first drawn: the
// size is known before that, and every edge a screen may ask for decodes to exactly that size
// (a view box of 32 scaled by a float may round up a pixel). A size of another shape is
// fitted by the decoder at once.
TEST(SpriteLoader, AnSvgOnDemandIsRasterisedAtTheSizeAskedForWhenFirstDrawn) {
    const auto dir = TempDir();
    const std::string path = (dir / "disc.svg").string();
    WriteFile(path,
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
      <circle cx="16" cy="16" r="12" fill="#00FF00"/></svg>)");
    for (int edge = 20; edge <= 520; edge += 1) {
        SpriteOptions o;
        o.Width = o.Height = edge;
        testing_support::LogCapture log;
        auto sprite = SpriteLoader::LoadOnDemand(path, o);
        ASSERT_NE(sprite, nullptr) << edge;
        const Texture& t = *sprite->GetTexture();
        ASSERT_FALSE(t.Resident()) << edge;
        ASSERT_EQ(sprite->Size(), Vector2(static_cast<float>(edge), static_cast<float>(edge)));
        ASSERT_EQ(t.Pixels().size(), static_cast<size_t>(edge) * edge * 4) << edge << log.All();
        ASSERT_GT(t.GetPixel(edge / 2, edge / 2).g, 0.9f) << edge;
        ASSERT_LT(t.GetPixel(1, 1).a, 0.1f) << edge;
        ASSERT_TRUE(log.Lines().empty()) << edge << log.All();
    }
    SpriteOptions wide;
    wide.Width = 64;
    wide.Height = 32;
    auto fitted = SpriteLoader::LoadOnDemand(path, wide);
    ASSERT_NE(fitted, nullptr);
    EXPECT_TRUE(fitted->GetTexture()->Resident());
    EXPECT_EQ(fitted->Size(), Vector2(32, 32));
    std::filesystem::remove_all(dir);
}

TEST(SpriteLoader, MissingOrBrokenPictureGivesNothingAndOneLogLine) {
    const auto dir = TempDir();
    const std::string broken = (dir / "broken.png").string();
    WriteFile(broken, "this is not a picture");
    const std::string missing = (dir / "nowhere.png").string();
    // A PNG whose header is whole but whose data stops short.
    const std::string cut = (dir / "cut.png").string();
    ASSERT_TRUE(PngWriter::Write(Texture(16, 16, "cut"), cut));
    // The PNG signature takes 8 bytes and the header chunk 25, so a cut at 45 leaves 12 bytes of
    // what follows. The size can still be read, yet LoadOnDemand has to refuse the file just as
    // Load does.
    std::filesystem::resize_file(cut, 45);
    for (const std::string& path : {missing, broken, cut}) {
        // Both loaders have the same signature, so one loop covers them. Default arguments do not
        // travel with a function pointer, which is why the options are passed as {}.
        for (auto load : {&SpriteLoader::Load, &SpriteLoader::LoadOnDemand}) {
            // A new capture for each call, so the single line expected belongs to that load alone.
            testing_support::LogCapture log;
            EXPECT_EQ(load(path, {}), nullptr) << path;
            ASSERT_EQ(log.Lines().size(), 1u) << log.All();
            EXPECT_TRUE(log.Contains(path)) << log.All();
        }
    }
    testing_support::LogCapture log;
    // There is no path to report here, so the log line carries the name passed in. The 4 is the
    // length of "junk" without its terminator.
    EXPECT_EQ(SpriteLoader::FromMemory("junk", 4, "inline junk", false), nullptr);
    EXPECT_EQ(log.Count("inline junk"), 1);
    std::filesystem::remove_all(dir);
}

// A picture loaded on demand takes no memory until it is drawn; then the renderer's copy is the
// only one, Unload lets that go too, and the picture is read again from its file when drawn
// again. A file gone by then is reported once and draws nothing.
TEST(SpriteLoader, APictureOnDemandIsDecodedWhenDrawnAndLetGoWhenUnloaded) {
    const auto dir = TempDir();
    const std::string path = (dir / "face.png").string();
    Texture red(6, 4, "red");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) red.SetPixel(x, y, Color(1, 0, 0, 1));
    ASSERT_TRUE(PngWriter::Write(red, path));

    auto sprite = SpriteLoader::LoadOnDemand(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "face");
    EXPECT_EQ(sprite->Size(), Vector2(6, 4));
    Texture& texture = *sprite->GetTexture();
    EXPECT_FALSE(texture.Resident());

    testing_support::TestWorld world;
    // Screen, target and canvas scale agree, and the face is stretched over the canvas, so pixel
    // (20, 20) lies in the middle of the picture.
    Screen::SetSize(40, 40);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>()->SetScaleFactor(1);
    GameObject* face = GameObject::CreateWith<RectTransform>("Face", canvas->GetTransform());
    static_cast<RectTransform*>(face->GetTransform())->StretchToParent();
    face->AddComponent<Image>()->SetSprite(sprite);
    SoftwareTarget target(40, 40);
    CanvasRenderer& renderer = target.Drawer().Renderer();
    // Unloading a texture or deleting its file alters no object in the scene, so each call forces
    // a full redraw and does not rely on a change being noticed.
    const auto draw = [&] {
        renderer.ForceFullRedraw();
        target.DrawNow(world.GetScene());
        return target.PixelAt(20, 20);
    };

    EXPECT_GT(draw().r, 0.9f);
    EXPECT_FALSE(texture.Resident()) << "the renderer keeps the only copy";
    const int cached = renderer.CachedTextureCount();
    texture.Unload();
    // Hidden before the next draw, because a visible face would have its picture read again at
    // once and the cached count would not drop.
    face->SetActive(false);
    draw();
    EXPECT_EQ(renderer.CachedTextureCount(), cached - 1);
    face->SetActive(true);
    EXPECT_GT(draw().r, 0.9f) << "read again from its file";

    std::filesystem::remove(path);
    // Set up outside the loop, so the one line expected covers both rounds: the second failed read
    // must stay silent.
    testing_support::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        texture.Unload();
        EXPECT_LT(draw().r, 0.5f);
    }
    EXPECT_EQ(log.Count(path), 1) << log.All();
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    Screen::SetSize(540, 960);
    std::filesystem::remove_all(dir);
}
