// How the batcher draws each kind of graphic: a picture that stays an upright rect over whole
// texels is one rect copy, anything turned, mirrored, untextured or text goes into geometry
// batches (one per run of the same texture and clip), and what is clear draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/Batcher.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/Placed.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Makes a small opaque picture whose red changes from texel to texel. Each call builds a texture
// of its own, so two sprites from here never share a texture, even though their pixels are equal.
std::shared_ptr<Sprite> Checker(const char* name) {
    auto tex = std::make_shared<Texture>(16, 16, name);
    auto& px = tex->MutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // The index is a byte offset, so red goes up by four per texel and wraps: offset 252 gives
        // 1. Blue is the same everywhere, and the clip test relies on its 200 / 255, about 0.78.
        px[i] = static_cast<uint8_t>(i % 251), px[i + 1] = 90, px[i + 2] = 200, px[i + 3] = 255;
    }
    return std::make_shared<Sprite>(name, tex, Rect{0, 0, 16, 16});
}

}  // namespace

TEST(Batcher, DrawsEachKindOfGraphicTheCheapestWayThatLooksTheSame) {
    struct Case {
        const char* Name;
        std::function<void(GameObject* canvas)> Build;
        // What the counters must hold after the flush. A quad is two triangles, so two turned
        // pictures make 4 triangles whether they share a batch or not.
        int Rects, Triangles, Batches;
    };
    const std::shared_ptr<Sprite> one = Checker("one"), two = Checker("two");
    // Returns the image so that a case can turn, mirror or fade it after placing it.
    auto picture = [](GameObject* canvas, const std::shared_ptr<Sprite>& sprite, Rect at) {
        Image* image = testing_support::PlacedAt("Picture", at, canvas)->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    };
    const Case cases[] = {
        {"an upright picture",
         [&](GameObject* c) {
             // The 16-texel sprite covers 32 units: being enlarged does not by itself keep a
             // picture from being a rect copy.
             picture(c, one, {10, 10, 32, 32});
         },
         1, 0, 0},
        {"two upright pictures",
         [&](GameObject* c) {
             picture(c, one, {10, 10, 32, 32});
             picture(c, two, {50, 10, 32, 32});
         },
         2, 0, 0},
        {"a turned picture",
         [&](GameObject* c) {
             picture(c, one, {30, 30, 32, 32})->GetTransform()->SetLocalEulerAngles({0, 0, 30});
         },
         0, 2, 1},
        {"a quarter-turned picture",
         [&](GameObject* c) {
             // The edges are upright again after a quarter turn, but the texels run along the
             // other axis, so a plain copy would look wrong.
             picture(c, one, {30, 30, 32, 32})->GetTransform()->SetLocalEulerAngles({0, 0, 90});
         },
         0, 2, 1},
        {"a mirrored picture",
         [&](GameObject* c) {
             picture(c, one, {30, 30, 32, 32})->GetTransform()->SetLocalScale({-1, 1, 1});
         },
         0, 2, 1},
        {"two turned pictures of one texture: one batch",
         [&](GameObject* c) {
             for (float x : {20.0f, 60.0f})
                 picture(c, one, {x, 30, 32, 32})->GetTransform()->SetLocalEulerAngles({0, 0, 30});
         },
         0, 4, 1},
        {"two turned pictures of two textures: two batches",
         [&](GameObject* c) {
             // Differs from the case before only in the second texture: still 4 triangles, but the
             // change of texture splits them into two batches.
             picture(c, one, {20, 30, 32, 32})->GetTransform()->SetLocalEulerAngles({0, 0, 30});
             picture(c, two, {60, 30, 32, 32})->GetTransform()->SetLocalEulerAngles({0, 0, 30});
         },
         0, 4, 2},
        {"a plain colour",
         [](GameObject* c) {
             testing_support::PlacedAt("Plain", {10, 10, 40, 40}, c)->AddComponent<Graphic>();
         },
         0, 2, 1},
        {"a clear picture",
         [&](GameObject* c) {
             picture(c, one, {10, 10, 32, 32})->SetAlpha(0);
         },
         0, 0, 0},
        {"a label",
         [](GameObject* c) {
             // The glyphs and size the partial redraw's countdown shows: no new ones on the page.
             auto* text =
                 testing_support::PlacedAt("Label", {0, 0, 100, 50}, c)->AddComponent<Text>();
             text->SetFontSize(30);
             // Two characters, one quad each: 2 x 2 = 4 triangles, from one texture and so in one
             // batch.
             text->SetText("30");
         },
         0, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TestWorld world;
        // The canvas, the target and the batcher's Begin all use 100 x 100, and with a scale
        // factor of 1 one canvas unit is one pixel.
        Screen::SetSize(100, 100);
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>()->SetScaleFactor(1);
        c.Build(canvas);
        SoftwareTarget target(100, 100);
        ASSERT_TRUE(target.IsValid());
        // Declared after the target because both the cache and the batcher use its renderer:
        // locals are destroyed in reverse order, so they go first.
        TextureCache textures(target.Drawer().Renderer().Target(), true);
        Batcher batcher(target.Drawer().Renderer().Target(), textures);
        DrawStats stats;
        textures.BeginFrame();
        batcher.Begin(100, 100, stats);
        for (Graphic* g : canvas->GetComponentsInChildren<Graphic>()) batcher.Draw(g, 1, {});
        // Ends the last run of geometry, so the counters are read only after this.
        batcher.Flush();
        EXPECT_EQ(stats.Rects, c.Rects);
        EXPECT_EQ(stats.Triangles, c.Triangles);
        EXPECT_EQ(stats.Batches, c.Batches);
        // The screen size is global and outlives the case, so it is put back for the tests that
        // follow.
        Screen::SetSize(540, 960);
    }
}

// A clip cuts what is drawn, rect copies and geometry alike, and a new clip starts a new batch.
TEST(Batcher, AClipCutsRectsAndGeometryAlike) {
    testing_support::TestWorld world;
    Screen::SetSize(100, 100);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>()->SetScaleFactor(1);
    // The picture fills the left half and the plain colour the right, both at full height, so the
    // clip's edge crosses each of them.
    auto* upright =
        testing_support::PlacedAt("Upright", {0, 0, 50, 100}, canvas)->AddComponent<Image>();
    upright->SetSprite(Checker("one"));
    Graphic* plain =
        testing_support::PlacedAt("Plain", {50, 0, 50, 100}, canvas)->AddComponent<Graphic>();
    plain->SetColor(Color::FromHex(0xFF0000));
    SoftwareTarget target(100, 100);
    ASSERT_TRUE(target.IsValid());
    SDL_Renderer* renderer = target.Drawer().Renderer().Target();
    TextureCache textures(renderer, true);
    Batcher batcher(renderer, textures);
    DrawStats stats;
    textures.BeginFrame();
    batcher.Begin(100, 100, stats);
    // The lower half of the canvas (y up), that is the target's rows 50 and below.
    const Clip lower{true, {0, 0, 100, 50}};
    batcher.Draw(upright, 1, lower);
    // Narrowing the clip by the whole canvas leaves its area as it was, so the same rows are
    // checked for both graphics.
    batcher.Draw(plain, 1, lower.Within({0, 0, 100, 100}));
    batcher.Flush();
    // The cut picture is still a rect copy; the one batch is the plain colour's.
    EXPECT_EQ(stats.Rects, 1);
    EXPECT_EQ(stats.Batches, 1);
    // The target starts black: above the clip it stays so.
    EXPECT_EQ(target.PixelAt(10, 20).b, 0);
    // Row 80 from the top is about y 20 in the canvas, inside the clip's 0 to 50; row 20 is about
    // y 80, outside it.
    EXPECT_GT(target.PixelAt(10, 80).b, 0.7f);
    EXPECT_EQ(target.PixelAt(70, 20).r, 0);
    EXPECT_GT(target.PixelAt(70, 80).r, 0.9f);
    Screen::SetSize(540, 960);
}
