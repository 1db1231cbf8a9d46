// What the renderer keeps of pictures read from files: a stretched copy is made from SDL's own
// copy of the texels, not from the file read again, and a picture no image shows any more (its
// panel hidden) is let go and read again when it is shown, looking the same.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/Placed.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A picture of opaque shaded texels "read from a file": each read is counted.
struct Picture {
    std::shared_ptr<int> Reads = std::make_shared<int>(0);
    std::shared_ptr<Texture> Pixels;
    std::shared_ptr<Sprite> Shown;

    Picture(const char* name, uint8_t blue, int edge = 32) {
        Pixels = Texture::FromSource(edge, edge, name, [reads = Reads, edge, blue] {
            ++*reads;
            std::vector<uint8_t> px(static_cast<size_t>(edge) * edge * 4);
            for (int y = 0; y < edge; ++y) {
                for (int x = 0; x < edge; ++x) {
                    uint8_t* p = &px[(static_cast<size_t>(y) * edge + x) * 4];
                    p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 7);
                    p[2] = blue, p[3] = 255;
                }
            }
            return px;
        });
        Shown = std::make_shared<Sprite>(
            name, Pixels, Rect{0, 0, static_cast<float>(edge), static_cast<float>(edge)});
    }
};

struct Screenful {
    GameObject* Canvas = nullptr;

    Screenful() {
        Screen::SetSize(200, 100);
        Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas->AddComponent<engine::Canvas>()->SetScaleFactor(1);
    }
    ~Screenful() { Screen::SetSize(540, 960); }

    GameObject* Place(const char* name, Rect r, GameObject* parent = nullptr) {
        return testing_support::PlacedAt(name, r, parent ? parent : Canvas);
    }
    Image* Show(const Picture& picture, Rect r, GameObject* parent = nullptr,
                Color tint = Color::White()) {
        auto* image = Place(picture.Pixels->Name().c_str(), r, parent)->AddComponent<Image>();
        image->SetSprite(picture.Shown);
        image->SetColor(tint);
        return image;
    }
};

}  // namespace

TEST(PictureCopies, AStretchedCopyIsMadeFromTheRenderersTexelsWithoutReadingThePictureAgain) {
    testing_support::TestWorld world;
    Screenful s;
    Picture plain("plain", 40), tinted("tinted", 200);
    s.Show(plain, {10, 10, 50, 50});
    s.Show(tinted, {100, 10, 45, 60}, nullptr, Color::FromHex(0x80FFA0));

    SoftwareTarget kept(200, 100), stretched(200, 100);
    ASSERT_TRUE(kept.IsValid() && stretched.IsValid());
    kept.Drawer().Renderer().SetSteadyMilliseconds(0);
    stretched.Drawer().Renderer().SetKeepStretchedCopies(false);
    // Drawn whole four times: both sizes are kept from the second frame, the tint's opaque
    // middle from the third.
    for (int frame = 0; frame < 4; ++frame) {
        kept.Drawer().Invalidate();
        kept.DrawNow(world.GetScene());
    }
    EXPECT_EQ(kept.Drawer().Renderer().StretchedCopyCount(), 2);
    EXPECT_EQ(*plain.Reads, 1);
    EXPECT_EQ(*tinted.Reads, 1);
    EXPECT_FALSE(plain.Pixels->Resident());
    EXPECT_FALSE(tinted.Pixels->Resident());

    stretched.DrawNow(world.GetScene());
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) differing += kept.PixelAt(x, y) != stretched.PixelAt(x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST(PictureCopies, APictureNoImageShowsIsLetGoAndReadAgainWhenShown) {
    testing_support::TestWorld world;
    Screenful s;
    Picture ghost("ghost", 90), icon("icon", 150), face("face", 30), shirt("shirt", 250);
    GameObject* panel = s.Place("Panel", {0, 0, 200, 100});
    s.Show(ghost, {10, 10, 32, 32}, panel);
    s.Show(icon, {50, 10, 32, 32}, panel);
    s.Show(icon, {50, 60, 32, 32});  // the same icon outside the panel
    Image* card = s.Show(face, {100, 60, 32, 32});

    SoftwareTarget target(200, 100);
    ASSERT_TRUE(target.IsValid());
    CanvasRenderer& renderer = target.Drawer().Renderer();
    target.DrawNow(world.GetScene());
    const Color ghostShown = target.PixelAt(20, 70);
    // The card turns face down: its face is not shown, yet it stays ready to turn back.
    card->SetSprite(shirt.Shown);
    target.DrawNow(world.GetScene());
    EXPECT_EQ(renderer.CachedTextureCount(), 4);

    // Hidden and shown again at once (a quick way back): nothing is read again.
    renderer.SetLetGoMilliseconds(60'000);
    panel->SetActive(false);
    target.DrawNow(world.GetScene());
    panel->SetActive(true);
    target.DrawNow(world.GetScene());
    EXPECT_EQ(*ghost.Reads, 1);

    // Hidden for longer, with no room for hidden pictures: only the ghost goes; the icon is
    // still shown outside the panel.
    renderer.SetLetGoMilliseconds(0);
    renderer.Textures().SetHiddenAllowance(0);
    panel->SetActive(false);
    target.DrawNow(world.GetScene());
    EXPECT_EQ(renderer.CachedTextureCount(), 3);
    EXPECT_TRUE(ghost.Pixels->Hidden());
    EXPECT_FALSE(ghost.Pixels->Resident());

    panel->SetActive(true);
    card->SetSprite(face.Shown);
    target.DrawNow(world.GetScene());
    EXPECT_EQ(*ghost.Reads, 2);
    EXPECT_EQ(target.PixelAt(20, 70), ghostShown);
    EXPECT_EQ(*icon.Reads, 1);
    EXPECT_EQ(*face.Reads, 1);
    EXPECT_EQ(renderer.CachedTextureCount(), 4);
}

// A picture file's source may run on another thread: shown again after it was let go, it starts
// decoding there when its image comes back, and the frame that draws it takes the pixels. A
// source that may not (a glyph page's renders through the fonts) is still read where it is drawn.
TEST(PictureCopies, APictureShownAgainDecodesBesideTheFrameWhenItsSourceMayRunAnywhere) {
    for (const bool anywhere : {true, false}) {
        SCOPED_TRACE(anywhere ? "runs anywhere" : "runs where drawn");
        testing_support::TestWorld world;
        Screenful s;
        Picture ghost("ghost", 90);
        auto readOn = std::make_shared<std::thread::id>();
        ghost.Pixels = Texture::FromSource(32, 32, "ghost", [readOn, reads = ghost.Reads] {
            *readOn = std::this_thread::get_id();
            ++*reads;
            return std::vector<uint8_t>(32 * 32 * 4, 200);
        });
        ghost.Pixels->SetSourceRunsAnywhere(anywhere);
        ghost.Shown = std::make_shared<Sprite>("ghost", ghost.Pixels, Rect{0, 0, 32, 32});
        GameObject* panel = s.Place("Panel", {0, 0, 200, 100});
        s.Show(ghost, {10, 10, 32, 32}, panel);
        SoftwareTarget target(200, 100);
        ASSERT_TRUE(target.IsValid());
        target.Drawer().Renderer().SetLetGoMilliseconds(0);
        target.Drawer().Renderer().Textures().SetHiddenAllowance(0);
        target.DrawNow(world.GetScene());
        const Color shown = target.PixelAt(20, 70);
        panel->SetActive(false);
        target.DrawNow(world.GetScene());
        ASSERT_FALSE(ghost.Pixels->Resident());

        panel->SetActive(true);
        EXPECT_EQ(ghost.Pixels->Decoding(), anywhere);
        target.DrawNow(world.GetScene());
        EXPECT_FALSE(ghost.Pixels->Decoding());
        EXPECT_EQ(*ghost.Reads, 2);
        EXPECT_EQ(*readOn != std::this_thread::get_id(), anywhere);
        EXPECT_EQ(target.PixelAt(20, 70), shown);
    }
}
