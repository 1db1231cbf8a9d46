// The renderer's copies of pictures: uploaded once and again only when the pixels change, and
// kept while hidden as long as the hidden ones fit their allowance, so a panel shown again does
// not read its pictures again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/Placed.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A square picture "read from a file", its reads counted.
struct Picture {
    std::shared_ptr<int> Reads = std::make_shared<int>(0);
    std::shared_ptr<Texture> Pixels;

    explicit Picture(int edge) {
        Pixels = Texture::FromSource(edge, edge, "picture", [reads = Reads, edge] {
            ++*reads;
            return std::vector<uint8_t>(static_cast<size_t>(edge) * edge * 4, 180);
        });
    }
};

// One frame as the renderer runs it: the shown pictures uploaded and marked, then the hidden
// ones looked at.
void Frame(TextureCache& cache, const std::vector<Picture*>& shown) {
    cache.BeginFrame();
    for (Picture* p : shown) {
        int uploads = 0;
        cache.Upload(p->Pixels, uploads);
        cache.MarkShown(p->Pixels.get());
    }
    cache.LetGoOfHidden();
}

}  // namespace

TEST(TextureCache, UploadsAPictureOnceAndOnlyTheBlocksWrittenSince) {
    SoftwareTarget target(16, 16);
    ASSERT_TRUE(target.IsValid());
    TextureCache cache(target.Drawer().Renderer().Target(), true);
    Picture picture(8);
    int uploads = 0;
    SDL_Texture* first = cache.Upload(picture.Pixels, uploads);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(cache.Upload(picture.Pixels, uploads), first);
    EXPECT_EQ(uploads, 1) << "nothing changed: nothing goes up";
    EXPECT_FALSE(picture.Pixels->Resident()) << "SDL's copy is the only one";

    const std::vector<uint8_t> block(2 * 2 * 4, 9);
    picture.Pixels->Write(1, 1, 2, 2, block.data());
    EXPECT_EQ(cache.Upload(picture.Pixels, uploads), first);
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(*picture.Reads, 1) << "a written block goes up without the picture read again";

    // Unloaded (a new generation): the copy goes with the frame, and a new one is made.
    picture.Pixels->Unload();
    cache.BeginFrame();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_NE(cache.Upload(picture.Pixels, uploads), nullptr);
    EXPECT_EQ(uploads, 3);
    EXPECT_EQ(cache.Count(), 1);
}

TEST(TextureCache, HiddenPicturesStayWhileTheyFitTheAllowanceAndTheBiggestGoFirstPastIt) {
    struct Case {
        const char* Name;
        uint64_t Allowance;
        uint64_t KeepHiddenMs;
        bool HideSmall, HideBig;
        bool SmallKept, BigKept;
    };
    // The small picture holds 4 KiB, the big one 16 KiB.
    const Case cases[] = {
        {"both fit", 64 << 10, 60'000, true, true, true, true},
        {"only the small one fits", 8 << 10, 60'000, true, true, true, false},
        {"neither fits", 0, 60'000, true, true, false, false},
        {"hidden for longer than a while", 64 << 10, 0, true, true, false, false},
        {"shown pictures are not counted", 0, 60'000, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SoftwareTarget target(16, 16);
        ASSERT_TRUE(target.IsValid());
        TextureCache cache(target.Drawer().Renderer().Target(), true);
        cache.SetLetGoMilliseconds(0);
        cache.SetHiddenAllowance(c.Allowance);
        cache.SetKeepHiddenMilliseconds(c.KeepHiddenMs);
        Picture small(32), big(64);
        small.Pixels->AddViewer();
        big.Pixels->AddViewer();
        Frame(cache, {&small, &big});
        std::vector<Picture*> shown;
        for (auto [picture, hide] : {std::pair{&small, c.HideSmall}, std::pair{&big, c.HideBig}}) {
            if (hide) {
                picture->Pixels->RemoveViewer(Texture::ViewerGone::Hidden);
            } else {
                shown.push_back(picture);
            }
        }
        const uint64_t smallGeneration = small.Pixels->Generation();
        const uint64_t bigGeneration = big.Pixels->Generation();
        Frame(cache, shown);
        EXPECT_EQ(small.Pixels->Generation() == smallGeneration, c.SmallKept);
        EXPECT_EQ(big.Pixels->Generation() == bigGeneration, c.BigKept);
        EXPECT_EQ(cache.Count(), int{c.SmallKept} + int{c.BigKept});
        EXPECT_LE(cache.HiddenBytes(), c.Allowance);
    }
}

// A panel's picture (the statistics' trophy) shown again after its panel was away is drawn from
// the copy kept, not read and decoded again.
TEST(TextureCache, APanelShownAgainIsNotReadAgain) {
    testing_support::TestWorld world;
    Screen::SetSize(100, 100);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>()->SetScaleFactor(1);
    GameObject* panel = testing_support::PlacedAt("Panel", {0, 0, 100, 100}, canvas);
    Picture trophy(48);
    testing_support::PlacedAt("Trophy", {10, 10, 48, 48}, panel)
        ->AddComponent<Image>()
        ->SetSprite(std::make_shared<Sprite>("trophy", trophy.Pixels, Rect{0, 0, 48, 48}));
    SoftwareTarget target(100, 100);
    ASSERT_TRUE(target.IsValid());
    CanvasRenderer& renderer = target.Drawer().Renderer();
    renderer.SetLetGoMilliseconds(0);  // as if it had been away for a while
    target.DrawNow(world.GetScene());
    const Color shown = target.PixelAt(20, 80);
    for (int round = 0; round < 3; ++round) {
        panel->SetActive(false);
        target.DrawNow(world.GetScene());
        target.DrawNow(world.GetScene());
        panel->SetActive(true);
        target.DrawNow(world.GetScene());
    }
    EXPECT_EQ(*trophy.Reads, 1);
    EXPECT_EQ(target.PixelAt(20, 80), shown);
    Screen::SetSize(540, 960);
}
