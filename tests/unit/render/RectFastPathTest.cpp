// Quads drawn as rect blits look like the same quads drawn as triangles: one scene rendered both
// ways (sliced and simple pictures, boxes, text, a half-turned card, a rotated card, a mask, a
// faded group, subpixel positions) and compared pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A rounded card picture with a soft edge and a shaded inside, so that a texel off shows.
std::shared_ptr<Sprite> RoundedSprite() {
    constexpr int N = 64;
    auto tex = std::make_shared<Texture>(N, N, "rounded");
    auto& px = tex->MutablePixels();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float cx = std::clamp(x + 0.5f, 16.0f, N - 16.0f),
                        cy = std::clamp(y + 0.5f, 16.0f, N - 16.0f);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float a = std::clamp(15.5f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * N + x) * 4];
            p[0] = static_cast<uint8_t>(255 - x * 2);
            p[1] = static_cast<uint8_t>(128 + y);
            p[2] = static_cast<uint8_t>(d > 12 ? 40 : 220);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    return std::make_shared<Sprite>("rounded", tex, Rect{0, 0, N, N}, SpriteBorder{16, 16, 16, 16});
}

struct Board {
    GameObject* Canvas = nullptr;
    std::shared_ptr<Sprite> Picture = RoundedSprite();

    Board() {
        Screen::SetSize(360, 300);
        Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas->AddComponent<engine::Canvas>()->SetScaleFactor(1);
    }
    ~Board() { Screen::SetSize(540, 960); }

    GameObject* Place(const char* name, Rect r, GameObject* parent = nullptr) {
        GameObject* go =
            GameObject::CreateWith<RectTransform>(name, (parent ? parent : Canvas)->GetTransform());
        auto* rt = static_cast<RectTransform*>(go->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({r.x + r.width / 2, r.y + r.height / 2});
        rt->SetSizeDelta({r.width, r.height});
        return go;
    }
    Image* Card(const char* name, Rect r, Image::Type type, Color tint,
                GameObject* parent = nullptr) {
        auto* image = Place(name, r, parent)->AddComponent<Image>();
        image->SetSprite(Picture);
        image->SetType(type);
        image->SetColor(tint);
        return image;
    }
};

struct Difference {
    int Pixels = 0;  // differing by more than the tolerance in some channel
    float Worst = 0;
    std::string Where;
};

// Pixels in columns [x0, x1) and rows [y0, y1), y from the top.
Difference Compare(const SoftwareTarget& a, const SoftwareTarget& b, float tolerance, int x0,
                   int y0, int x1, int y1) {
    Difference d;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            const float diff =
                std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            if (diff > tolerance) {
                if (d.Pixels++ < 5) {
                    std::ostringstream s;
                    s << " (" << x << "," << y << ") " << diff;
                    d.Where += s.str();
                }
            }
            d.Worst = std::max(d.Worst, diff);
        }
    }
    return d;
}

}  // namespace

TEST(RectFastPath, DrawsTheSameAsGeometryAndUsesRectsWhereItCan) {
    testing_support::TestWorld world;
    Board b;
    b.Place("Box", {3.3f, 4.6f, 50.4f, 30.7f})
        ->AddComponent<Graphic>()
        ->SetColor(Color::FromHex(0x3366FF));
    b.Card("Sliced", {60.25f, 10.5f, 90.5f, 120.75f}, Image::Type::Sliced, Color::White());
    b.Card("Simple", {160, 10, 40.5f, 40.5f}, Image::Type::Simple, Color::FromHex(0xFFD080, 0.8f));
    // Half way through a flip: squeezed across, still a rectangle on screen.
    Image* flipping = b.Card("Flipping", {210, 10, 60, 90}, Image::Type::Sliced, Color::White());
    flipping->GetTransform()->SetLocalScale({0.35f, 1, 1});
    // Rotated: no longer a rectangle on screen.
    Image* rotated =
        b.Card("Rotated", {280, 20, 60, 80}, Image::Type::Sliced, Color::FromHex(0xA0FFA0));
    rotated->GetTransform()->SetLocalEulerAngles({0, 0, 17});
    // A faded group inside a mask that cuts cards in half, over an opaque panel.
    GameObject* panel = b.Place("Panel", {20.5f, 150.5f, 200, 120});
    panel->AddComponent<Graphic>()->SetColor(Color::FromHex(0x202840));
    panel->AddComponent<RectMask2D>();
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
    b.Card("CutLeft", {-30, 10, 70, 90}, Image::Type::Sliced, Color::White(), panel);
    b.Card("CutRight", {170.7f, 20.2f, 70, 90}, Image::Type::Sliced, Color::FromHex(0xFF8080),
           panel);
    b.Card("Inside", {60, 5, 60, 60}, Image::Type::Simple, Color::White(), panel);
    auto* label = b.Place("Label", {230, 150, 130, 60})->AddComponent<Text>();
    label->SetFontSize(30);
    label->SetColor(Color::FromHex(0xFFFFFF, 0.9f));
    label->SetText("Pairs 12");

    SoftwareTarget fast, geometry;
    ASSERT_TRUE(fast.IsValid() && geometry.IsValid());
    geometry.Drawer().Renderer().SetRectFastPath(false);
    fast.DrawNow(world.GetScene());
    geometry.DrawNow(world.GetScene());
    const DrawStats fastStats = fast.Drawer().Renderer().LastStats();
    const DrawStats geometryStats = geometry.Drawer().Renderer().LastStats();

    // Every textured picture quad but the rotated card's nine goes the fast way; those, the two
    // plain boxes and the text's glyphs stay triangles.
    const size_t textTriangles = label->GetMesh().Indices.size() / 3;
    EXPECT_EQ(geometryStats.Rects, 0);
    EXPECT_GT(fastStats.Rects, 30);
    EXPECT_EQ(fastStats.Triangles, static_cast<int>(9 * 2 + 2 * 2 + textTriangles));
    EXPECT_EQ(fastStats.Rects * 2 + fastStats.Triangles, geometryStats.Triangles);

    // Edges may land a pixel apart and scaled pictures are filtered rather than point-sampled,
    // so a thin seam along the cards' edges may differ; nothing else.
    const Difference d = Compare(fast, geometry, 0.1f, 0, 0, 360, 300);
    EXPECT_LE(d.Pixels, 360 * 300 / 50) << "worst " << d.Worst << " at" << d.Where;
    const Difference inside =
        Compare(fast, geometry, 0.1f, 70, 190, 140, 270);  // the sliced card's middle
    EXPECT_EQ(inside.Pixels, 0) << "worst " << inside.Worst << " at" << inside.Where;
    // The rotated card is triangles both ways: exactly the same.
    const Difference turned = Compare(fast, geometry, 0.0f, 272, 180, 360, 300);
    EXPECT_EQ(turned.Pixels, 0) << "worst " << turned.Worst << " at" << turned.Where;
    // The scene is really there: the box, the sliced card's middle, the text, the mask's edge.
    EXPECT_NEAR(fast.PixelAt(20, 280).b, 1.0f, 0.02f);
    EXPECT_GT(fast.PixelAt(105, 220).a, 0.9f);
    EXPECT_NEAR(fast.PixelAt(10, 80).r, 0.0f, 0.01f);
}

TEST(RectFastPath, KeepsTheDrawOrderBetweenRectsAndTriangles) {
    testing_support::TestWorld world;
    Board b;
    // Rect, rotated triangles, rect again, all in one texture: each must cover the one before.
    b.Card("Bottom", {100, 100, 120, 120}, Image::Type::Simple, Color::FromHex(0xFF0000));
    Image* middle =
        b.Card("Middle", {110, 110, 100, 100}, Image::Type::Simple, Color::FromHex(0x00FF00));
    middle->GetTransform()->SetLocalEulerAngles({0, 0, 5});
    b.Card("Top", {140, 140, 40, 40}, Image::Type::Simple, Color::FromHex(0x0000FF));
    b.Place("Cover", {150, 150, 20, 20})
        ->AddComponent<Graphic>()
        ->SetColor(Color::FromHex(0xFFFFFF));
    SoftwareTarget fast;
    fast.DrawNow(world.GetScene());
    // y from the top: screen row = 300 - canvas y.
    const Color top = fast.PixelAt(150, 300 - 145), middleColour = fast.PixelAt(160, 300 - 125);
    const Color bottom = fast.PixelAt(160, 300 - 103), cover = fast.PixelAt(160, 300 - 160);
    EXPECT_GT(top.b, 0.5f);
    EXPECT_LT(top.g, 0.5f);
    EXPECT_GT(middleColour.g, 0.5f);
    EXPECT_GT(bottom.r, 0.5f);
    EXPECT_LT(bottom.g, 0.5f);
    EXPECT_GT(cover.r + cover.g + cover.b, 2.9f);
}

TEST(RectFastPath, StretchedPicturesKeptAtTheirSizeDrawTheSamePixels) {
    testing_support::TestWorld world;
    Board b;
    // An opaque thin picture stretched over the screen, like the sky.
    auto thin = std::make_shared<Texture>(1, 64, "sky");
    for (int i = 0; i < 64; ++i) {
        uint8_t* p = &thin->MutablePixels()[static_cast<size_t>(i) * 4];
        p[0] = 30, p[1] = static_cast<uint8_t>(30 + i * 2), p[2] = 90, p[3] = 255;
    }
    auto* sky = b.Place("Sky", {0, 0, 360, 300})->AddComponent<Image>();
    sky->SetSprite(std::make_shared<Sprite>("sky", thin, Rect{0, 0, 1, 64}));
    // Shrunk and grown pictures, plain and tinted, faded, and one cut by the screen's edge.
    b.Card("Shrunk", {10, 10, 41, 41}, Image::Type::Simple, Color::White());
    b.Card("Tinted", {60, 10, 45, 46}, Image::Type::Simple, Color::FromHex(0x80FFA0));
    b.Card("Faded", {120, 10, 50, 50}, Image::Type::Simple, Color::FromHex(0xFFFFFF, 0.6f));
    b.Card("Grown", {180, 10, 90, 100}, Image::Type::Simple, Color::FromHex(0xFFD080));
    b.Card("Sliced", {10, 130, 80, 120}, Image::Type::Sliced, Color::FromHex(0xA0C0FF));
    b.Card("OffScreen", {330, 200, 60, 60}, Image::Type::Simple, Color::White());
    // A mask that cuts one picture and holds another whole.
    GameObject* panel = b.Place("Panel", {120, 130, 200, 100});
    panel->AddComponent<RectMask2D>();
    b.Card("Cut", {-20, 10, 60, 60}, Image::Type::Simple, Color::White(), panel);
    b.Card("Held", {80, 10, 60, 60}, Image::Type::Simple, Color::FromHex(0xFF8080), panel);

    SoftwareTarget kept, stretched;
    ASSERT_TRUE(kept.IsValid() && stretched.IsValid());
    stretched.Drawer().Renderer().SetKeepStretchedCopies(false);
    // Frames drawn whole: a copy is kept once its size is drawn again in a later frame (and,
    // outside tests, for 30 ms), and copied from then on.
    kept.Drawer().Renderer().SetSteadyMilliseconds(0);
    auto drawBoth = [&] {
        kept.Drawer().Invalidate();
        stretched.Drawer().Invalidate();
        kept.DrawNow(world.GetScene());
        stretched.DrawNow(world.GetScene());
    };
    for (int frame = 0; frame < 3; ++frame) {
        drawBoth();
        const Difference d = Compare(kept, stretched, 0.0f, 0, 0, 360, 300);
        EXPECT_EQ(d.Pixels, 0) << "frame " << frame << ", worst " << d.Worst << " at" << d.Where;
    }
    // The sky, the four simple pictures inside the screen, the one the mask holds whole and the
    // five stretched parts of the sliced one (its corners keep their size).
    EXPECT_EQ(kept.Drawer().Renderer().StretchedCopyCount(), 11);
    EXPECT_EQ(stretched.Drawer().Renderer().StretchedCopyCount(), 0);

    // A window's surface has another pixel format, so SDL blends into it with other code: the
    // same there, byte for byte.
    auto drawInto = [&](Uint32 format, bool keep) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 300, 32, format);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        std::vector<uint8_t> bytes;
        if (renderer) {
            CanvasRenderer canvas(renderer);
            canvas.SetKeepStretchedCopies(keep);
            canvas.SetSteadyMilliseconds(0);
            for (int frame = 0; frame < 3; ++frame) canvas.DrawFrame(Color::FromHex(0x000000));
            const auto* first = static_cast<const uint8_t*>(surface->pixels);
            bytes.assign(first, first + static_cast<size_t>(surface->pitch) * surface->h);
            SDL_DestroyRenderer(renderer);
        }
        if (surface) SDL_FreeSurface(surface);
        return bytes;
    };
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        const std::vector<uint8_t> keptBytes = drawInto(format, true);
        const std::vector<uint8_t> stretchedBytes = drawInto(format, false);
        ASSERT_FALSE(keptBytes.empty()) << SDL_GetPixelFormatName(format);
        ASSERT_EQ(keptBytes.size(), stretchedBytes.size());
        // The unused fourth byte of RGB888 is no colour.
        const bool padded = format == SDL_PIXELFORMAT_RGB888;
        int differing = 0, worst = 0;
        for (size_t i = 0; i < keptBytes.size(); ++i) {
            if (padded && i % 4 == 3) continue;
            const int d = std::abs(keptBytes[i] - stretchedBytes[i]);
            differing += d > 0;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format) << ", worst " << worst;
    }

    // A picture that changes is stretched again from its new texels (row 0 is the top).
    thin->MutablePixels()[0] = 250;
    drawBoth();
    drawBoth();
    const Difference after = Compare(kept, stretched, 0.0f, 0, 0, 360, 300);
    EXPECT_EQ(after.Pixels, 0) << "worst " << after.Worst << " at" << after.Where;
    EXPECT_GT(kept.PixelAt(200, 0).r, 0.9f);
}

// A quad with no alpha (a panel's invisible cover that only takes the pointer, a picture faded
// out) blends to what is under it, plain or textured, in a rect or turned: it is not drawn.
TEST(RectFastPath, AGraphicWithNoAlphaIsNotDrawn) {
    testing_support::TestWorld world;
    Board b;
    b.Card("Under", {40, 40, 120, 90}, Image::Type::Simple, Color::FromHex(0xA0C0FF));
    std::vector<GameObject*> unseen;
    Graphic* cover = b.Place("Cover", {5, 5, 350, 290})->AddComponent<Graphic>();
    cover->SetColor(Color::FromHex(0xFFFFFF, 0.0f));
    unseen.push_back(cover->GetGameObject());
    Image* faded = b.Card("Faded", {60, 50, 100, 80}, Image::Type::Sliced, Color::White());
    faded->SetColor(Color::FromHex(0xFFFFFF, 0.0f));
    unseen.push_back(faded->GetGameObject());
    Image* turned = b.Card("Turned", {150, 120, 90, 90}, Image::Type::Simple, Color::White());
    turned->SetColor(Color::FromHex(0xFFFFFF, 0.0f));
    turned->GetTransform()->SetLocalEulerAngles({0, 0, 20});
    unseen.push_back(turned->GetGameObject());

    SoftwareTarget with, without;
    ASSERT_TRUE(with.IsValid() && without.IsValid());
    with.DrawNow(world.GetScene());
    const DrawStats drawn = with.Drawer().Renderer().LastStats();
    for (GameObject* go : unseen) go->SetActive(false);
    without.DrawNow(world.GetScene());
    const DrawStats bare = without.Drawer().Renderer().LastStats();
    const Difference d = Compare(with, without, 0.0f, 0, 0, 360, 300);
    EXPECT_EQ(d.Pixels, 0) << "worst " << d.Worst << " at" << d.Where;
    EXPECT_EQ(drawn.Triangles, bare.Triangles);
    EXPECT_EQ(drawn.Rects, bare.Rects);
    EXPECT_EQ(drawn.Batches, bare.Batches);
}
