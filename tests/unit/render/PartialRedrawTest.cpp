// A target that keeps its pixels draws again only what changed: after each kind of change the
// image is the same as one drawn whole (but for the stretched sky's sampling), only a small part
// was drawn, and nothing is drawn when nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/PixelDiff.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr int W = 360, H = 300;

// A shaded picture with a soft round edge, so that a texel or an edge pixel off shows.
std::shared_ptr<Sprite> Picture() {
    constexpr int N = 48;
    auto tex = std::make_shared<Texture>(N, N, "picture");
    auto& px = tex->MutablePixels();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float d = std::hypot(x + 0.5f - N / 2.0f, y + 0.5f - N / 2.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * N + x) * 4];
            p[0] = static_cast<uint8_t>(255 - x * 4), p[1] = static_cast<uint8_t>(60 + y * 3),
            p[2] = 150;
            p[3] = static_cast<uint8_t>(std::clamp(N / 2.0f - d, 0.0f, 1.0f) * 255);
        }
    }
    return std::make_shared<Sprite>("picture", tex, Rect{0, 0, N, N}, SpriteBorder{12, 12, 12, 12});
}

struct Scene {
    GameObject* Canvas = nullptr;
    std::shared_ptr<Sprite> Art = Picture();
    std::vector<Image*> Cards;
    Graphic* Panel = nullptr;
    Text* Label = nullptr;
    Image* Sky = nullptr;

    Scene() {
        Screen::SetSize(W, H);
        Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas->AddComponent<engine::Canvas>()->SetScaleFactor(1);
        // A thin gradient stretched over the screen, like the game's sky.
        Sky = Place("Sky", {0, 0, W, H}, Canvas)->AddComponent<Image>();
        auto thin = std::make_shared<Texture>(2, 64, "sky");
        for (int i = 0; i < 128; ++i) {
            uint8_t* p = &thin->MutablePixels()[static_cast<size_t>(i) * 4];
            p[0] = 30, p[1] = static_cast<uint8_t>(30 + i / 2), p[2] = 90, p[3] = 255;
        }
        Sky->SetSprite(std::make_shared<Sprite>("sky", thin, Rect{0, 0, 2, 64}));
        GameObject* panel = Place("Panel", {10.5f, 10.5f, 340, 200}, Canvas);
        panel->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        Panel = panel->AddComponent<Graphic>();
        Panel->SetColor(Color::FromHex(0x202840));
        panel->AddComponent<RectMask2D>();
        for (int i = 0; i < 12; ++i)
            Cards.push_back(Card(panel, {5.25f + (i % 6) * 56.0f, 8.5f + (i / 6) * 95.0f, 50, 85}));
        Label = Place("Time", {240, 230, 110, 50}, Canvas)->AddComponent<Text>();
        Label->SetFontSize(30);
        Label->SetText("30");
    }
    ~Scene() { Screen::SetSize(540, 960); }

    GameObject* Place(const char* name, Rect r, GameObject* parent) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent->GetTransform());
        auto* rt = static_cast<RectTransform*>(go->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({r.x + r.width / 2, r.y + r.height / 2});
        rt->SetSizeDelta({r.width, r.height});
        return go;
    }
    Image* Card(GameObject* parent, Rect r) {
        auto* image = Place("Card", r, parent)->AddComponent<Image>();
        image->SetSprite(Art);
        image->SetType(Image::Type::Sliced);
        return image;
    }
};

// Pixels further apart than the backdrop's sampling allows: a rect drawn again samples the
// stretched sky through triangles, a texel's step or two (a level or two of 255) off the whole
// frame's copy.
int DifferentPixels(const SoftwareTarget& a, const SoftwareTarget& b, std::string& where) {
    return testing_support::DifferentPixels(a, b, 2.5f, &where);
}

TEST(PartialRedraw, EachChangeRedrawsASmallPartAndLooksLikeAWholeFrame) {
    struct Change {
        const char* Name;
        std::function<void(Scene&)> Apply;
    };
    const Change changes[] = {
        {"a card half way through its flip",
         [](Scene& s) {
             s.Cards[3]->GetTransform()->SetLocalScale({0.4f, 1, 1});
         }},
        {"a card turned back",
         [](Scene& s) {
             s.Cards[3]->GetTransform()->SetLocalScale({1, 1, 1});
         }},
        {"the countdown's digits", [](Scene& s) { s.Label->SetText("29"); }},
        {"a card recoloured", [](Scene& s) { s.Cards[7]->SetColor(Color::FromHex(0xFF8080)); }},
        {"a card moved partly out of the mask",
         [](Scene& s) {
             static_cast<RectTransform*>(s.Cards[0]->GetTransform())->SetAnchoredPosition({-5, 40});
         }},
        {"a card taken away", [](Scene& s) { s.Cards[10]->GetGameObject()->SetActive(false); }},
        {"a card added",
         [](Scene& s) {
             s.Card(s.Panel->GetGameObject(), {300, 150, 30, 40});
         }},
        {"two cards far apart",
         [](Scene& s) {
             s.Cards[1]->SetColor(Color::FromHex(0x80FF80));
             s.Cards[11]->SetColor(Color::FromHex(0x8080FF));
         }},
    };
    testing_support::TestWorld world;
    Scene scene;
    SoftwareTarget kept;
    ASSERT_TRUE(kept.IsValid());
    kept.DrawNow(world.GetScene());
    EXPECT_TRUE(kept.Drawer().Renderer().LastStats().Full);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        c.Apply(scene);
        kept.DrawNow(world.GetScene());
        const CanvasRenderer& r = kept.Drawer().Renderer();
        EXPECT_FALSE(r.LastStats().Full);
        ASSERT_FALSE(r.LastDrawnRects().empty());
        int area = 0;
        for (const ScreenRect& rect : r.LastDrawnRects()) area += rect.W * rect.H;
        EXPECT_LT(area, W * H / 5);
        SoftwareTarget whole;
        whole.DrawNow(world.GetScene());
        std::string where;
        EXPECT_EQ(DifferentPixels(kept, whole, where), 0) << "at" << where;
    }
    // Nothing changed: nothing is drawn.
    kept.DrawNow(world.GetScene());
    EXPECT_TRUE(kept.Drawer().Renderer().LastDrawnRects().empty());
    EXPECT_FALSE(kept.Drawer().Renderer().LastStats().Full);
}

TEST(PartialRedraw, AGlyphNewToTheAtlasRedrawsOnlyItsLabel) {
    testing_support::TestWorld world;
    Scene scene;
    // A second label on the same atlas page, which a new digit of the countdown leaves alone.
    auto* title = scene.Place("Title", {10, 230, 200, 50}, scene.Canvas)->AddComponent<Text>();
    title->SetFontSize(30);
    title->SetText("Pairs");
    SoftwareTarget kept;
    ASSERT_TRUE(kept.IsValid());
    kept.DrawNow(world.GetScene());
    const std::shared_ptr<Texture> page = scene.Label->TextureRuns().at(0).Source;
    ASSERT_EQ(page, title->TextureRuns().at(0).Source);
    const uint64_t before = page->Version();
    scene.Label->SetText("47");
    kept.DrawNow(world.GetScene());
    EXPECT_GT(page->Version(), before);  // the digits were not on the page yet
    const CanvasRenderer& r = kept.Drawer().Renderer();
    EXPECT_FALSE(r.LastStats().Full);
    ASSERT_FALSE(r.LastDrawnRects().empty());
    // The title sits at x 10..210 and y 20..70 from the top; the countdown at x 240 and right.
    for (const ScreenRect& rect : r.LastDrawnRects()) EXPECT_GE(rect.X, 210) << rect.X;
    SoftwareTarget whole;
    whole.DrawNow(world.GetScene());
    std::string where;
    EXPECT_EQ(DifferentPixels(kept, whole, where), 0) << "at" << where;
}

// Once the sky is kept as its rows' colours, a rect drawn again fills its part of them: the
// same pixels as the whole frame's, where triangles sampled it a level or two apart (and took
// milliseconds over half the window).
TEST(PartialRedraw, ACutSkyKeptAsRowsIsFilledWithTheWholeFramesPixels) {
    testing_support::TestWorld world;
    Scene scene;
    // Bands that change sharply from row to row, so that sampling them apart shows.
    auto bands = std::make_shared<Texture>(1, 64, "bands");
    for (int i = 0; i < 64; ++i) {
        uint8_t* p = &bands->MutablePixels()[static_cast<size_t>(i) * 4];
        p[0] = 30, p[1] = static_cast<uint8_t>(i % 2 ? 240 : 20), p[2] = 90, p[3] = 255;
    }
    scene.Sky->SetSprite(std::make_shared<Sprite>("bands", bands, Rect{0, 0, 1, 64}));
    SoftwareTarget kept;
    ASSERT_TRUE(kept.IsValid());
    kept.Drawer().Renderer().SetSteadyMilliseconds(0);
    // One whole frame, then only rects: the sky is kept as rows from the rects' frames on.
    kept.DrawNow(world.GetScene());
    for (const char* hex : {"FF8080", "80FF80", "8080FF"}) {
        SCOPED_TRACE(hex);
        scene.Cards[7]->SetColor(Color::FromHex(std::stoul(hex, nullptr, 16)));
        kept.DrawNow(world.GetScene());
        ASSERT_FALSE(kept.Drawer().Renderer().LastStats().Full);
        SoftwareTarget whole;
        whole.DrawNow(world.GetScene());
        int differing = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) differing += !(kept.PixelAt(x, y) == whole.PixelAt(x, y));
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(PartialRedraw, ABigChangeOrAnInvalidatedTargetIsDrawnWhole) {
    testing_support::TestWorld world;
    Scene scene;
    SoftwareTarget kept;
    kept.DrawNow(world.GetScene());
    scene.Panel->SetColor(Color::FromHex(0x402820));  // most of the screen
    kept.DrawNow(world.GetScene());
    EXPECT_TRUE(kept.Drawer().Renderer().LastStats().Full);
    kept.Drawer().Invalidate();
    kept.DrawNow(world.GetScene());
    EXPECT_TRUE(kept.Drawer().Renderer().LastStats().Full);
    SoftwareTarget whole;
    whole.DrawNow(world.GetScene());
    std::string where;
    EXPECT_EQ(DifferentPixels(kept, whole, where), 0) << "at" << where;
}

}  // namespace
