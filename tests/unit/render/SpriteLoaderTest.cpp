// Pictures into sprites: PNG written by the test, SVG rasterised at the size asked for, and
// one log line for a picture that is missing or unreadable.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("gp-sprites-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

}  // namespace

TEST(SpriteLoader, ReadsBackAPngWithItsPixelsNameAndBorders) {
    const auto dir = TempDir();
    Texture image(5, 3, "written");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, 1));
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
        const Color left = t.GetPixel(1, t.Height() / 2),
                    right = t.GetPixel(t.Width() - 2, t.Height() / 2);
        EXPECT_GT(left.r, 0.9f);
        EXPECT_LT(left.b, 0.1f);
        EXPECT_GT(right.b, 0.9f);
        EXPECT_LT(right.r, 0.1f);
    }
    // Load picks SVG by the extension.
    SpriteOptions o;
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
    EXPECT_FALSE(lazy.Resident());
    EXPECT_EQ(onDemand->Size(), Vector2(20, 10));
    EXPECT_GT(lazy.GetPixel(1, 5).r, 0.9f);
    EXPECT_GT(lazy.GetPixel(18, 5).b, 0.9f);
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
    std::filesystem::resize_file(cut, 45);
    for (const std::string& path : {missing, broken, cut}) {
        for (auto load : {&SpriteLoader::Load, &SpriteLoader::LoadOnDemand}) {
            testing_support::LogCapture log;
            EXPECT_EQ(load(path, {}), nullptr) << path;
            ASSERT_EQ(log.Lines().size(), 1u) << log.All();
            EXPECT_TRUE(log.Contains(path)) << log.All();
        }
    }
    testing_support::LogCapture log;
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
    Screen::SetSize(40, 40);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>()->SetScaleFactor(1);
    GameObject* face = GameObject::CreateWith<RectTransform>("Face", canvas->GetTransform());
    static_cast<RectTransform*>(face->GetTransform())->StretchToParent();
    face->AddComponent<Image>()->SetSprite(sprite);
    SoftwareTarget target(40, 40);
    CanvasRenderer& renderer = target.Drawer().Renderer();
    const auto draw = [&] {
        renderer.ForceFullRedraw();
        target.DrawNow(world.GetScene());
        return target.PixelAt(20, 20);
    };

    EXPECT_GT(draw().r, 0.9f);
    EXPECT_FALSE(texture.Resident()) << "the renderer keeps the only copy";
    const int cached = renderer.CachedTextureCount();
    texture.Unload();
    face->SetActive(false);
    draw();
    EXPECT_EQ(renderer.CachedTextureCount(), cached - 1);
    face->SetActive(true);
    EXPECT_GT(draw().r, 0.9f) << "read again from its file";

    std::filesystem::remove(path);
    testing_support::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        texture.Unload();
        EXPECT_LT(draw().r, 0.5f);
    }
    EXPECT_EQ(log.Count(path), 1) << log.All();
    Screen::SetSize(540, 960);
    std::filesystem::remove_all(dir);
}

TEST(SpriteLoader, PicturesReadTogetherGetTheirOwnPixelsAndAMissingOneHoldsUpNoOther) {
    const auto dir = TempDir();
    // Eight pictures, each its own pattern, one of them an SVG; the fifth file goes missing
    // between loading and reading.
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        const std::string path =
            (dir / ("p" + std::to_string(i) + (i == 3 ? ".svg" : ".png"))).string();
        if (i == 3) {
            WriteFile(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">
      <rect x="0" y="0" width="12" height="20" fill="#00FF00"/></svg>)");
        } else {
            Texture image(40 + i, 24, "p");
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x)
                    image.SetPixel(x, y, Color((x * (i + 1) % 7) / 6.0f, y / 23.0f, i / 7.0f, 1));
            ASSERT_TRUE(PngWriter::Write(image, path));
        }
        paths.push_back(path);
    }
    std::vector<std::shared_ptr<Texture>> together, alone;
    for (const std::string& path : paths) {
        together.push_back(SpriteLoader::LoadOnDemand(path)->GetTexture());
        alone.push_back(SpriteLoader::LoadOnDemand(path)->GetTexture());
    }
    // One after another, as each would be read when first drawn.
    for (int i = 0; i < 8; ++i) {
        if (i != 4) {
            ASSERT_FALSE(alone[i]->Pixels().empty());
        }
    }
    std::filesystem::remove(paths[4]);
    together.push_back(together[0]);  // a picture listed twice is read once

    testing_support::LogCapture log;
    const uint64_t readsBefore = Texture::SourceReads();
    Texture::ReadAll(together);
    EXPECT_EQ(Texture::SourceReads() - readsBefore, 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(paths[i]);
        ASSERT_TRUE(together[i]->Resident());
        if (i == 4) {
            const auto& px = together[i]->Pixels();
            EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t b) { return b == 0; }));
        } else {
            EXPECT_EQ(together[i]->Pixels(), alone[i]->Pixels());
        }
    }
    EXPECT_EQ(log.Count(paths[4]), 1) << log.All();
    EXPECT_EQ(log.Lines().size(), 1u) << log.All();
    std::filesystem::remove_all(dir);
}

TEST(SpriteLoader, ReadAllKeepsAMainThreadSourceOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn(4);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 4; ++i) {
        const auto thread = i == 0 ? Texture::SourceThread::Main : Texture::SourceThread::Any;
        textures.push_back(Texture::FromSource(
            2, 1, "t" + std::to_string(i),
            [&ranOn, i] {
                ranOn[i] = std::this_thread::get_id();
                return std::vector<uint8_t>(8, static_cast<uint8_t>(10 + i));
            },
            Texture::Initial::Unread, thread));
    }
    textures[2]->Pixels();  // already in memory: not read again
    ranOn[2] = {};
    Texture::ReadAll(textures);
    EXPECT_EQ(ranOn[0], caller);
    EXPECT_EQ(ranOn[2], std::thread::id{});
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(textures[i]->Resident());
        EXPECT_EQ(textures[i]->Pixels(), std::vector<uint8_t>(8, static_cast<uint8_t>(10 + i)));
    }
}

TEST(SpriteLoader, PicturesFirstDrawnInOneFrameAreEachReadOnce) {
    const auto dir = TempDir();
    testing_support::TestWorld world;
    Screen::SetSize(40, 40);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>()->SetScaleFactor(1);
    const Color colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
                             Color(1, 1, 0, 1)};
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 4; ++i) {
        const std::string path = (dir / ("c" + std::to_string(i) + ".png")).string();
        Texture image(8, 8, "c");
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image.SetPixel(x, y, colours[i]);
        ASSERT_TRUE(PngWriter::Write(image, path));
        auto sprite = SpriteLoader::LoadOnDemand(path);
        textures.push_back(sprite->GetTexture());
        // Quarters of the canvas: 20x20 each.
        GameObject* quarter = GameObject::CreateWith<RectTransform>("Q", canvas->GetTransform());
        auto* rt = static_cast<RectTransform*>(quarter->GetTransform());
        rt->SetAnchorMin({0.5f * (i % 2), 0.5f * (i / 2)});
        rt->SetAnchorMax({0.5f * (i % 2) + 0.5f, 0.5f * (i / 2) + 0.5f});
        rt->SetSizeDelta({0, 0});
        quarter->AddComponent<Image>()->SetSprite(sprite);
    }
    SoftwareTarget target(40, 40);
    const uint64_t readsBefore = Texture::SourceReads();
    target.DrawNow(world.GetScene());
    EXPECT_EQ(Texture::SourceReads() - readsBefore, 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(textures[i]->Resident()) << "let go once uploaded";
        // y grows upwards in the layout, downwards in the target.
        const Color got = target.PixelAt(10 + 20 * (i % 2), 30 - 20 * (i / 2));
        EXPECT_NEAR(got.r, colours[i].r, 0.05f);
        EXPECT_NEAR(got.g, colours[i].g, 0.05f);
        EXPECT_NEAR(got.b, colours[i].b, 0.05f);
    }
    Screen::SetSize(540, 960);
    std::filesystem::remove_all(dir);
}
