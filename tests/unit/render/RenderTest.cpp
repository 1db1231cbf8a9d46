// Drawing canvases into an image headless: colours, rich-text runs, groups, masks, redraws.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/support/Placed.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Scene2D {
    GameObject* Canvas = nullptr;
    explicit Scene2D(float scale = 1) {
        Screen::SetSize(400, 300);
        Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas->AddComponent<engine::Canvas>()->SetScaleFactor(scale);
    }
    ~Scene2D() { Screen::SetSize(540, 960); }
    template <typename T>
    T* Add(const char* name, Rect r, GameObject* parent = nullptr) {
        return testing_support::PlacedAt(name, r, parent ? parent : Canvas)->AddComponent<T>();
    }
};

bool Near(Color a, Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Pixels of colour `c` in the image rows/columns [x0, x1) × [y0, y1), y from the top.
int CountColor(const SoftwareTarget& t, Color c, int x0, int y0, int x1, int y1,
               float tol = 0.06f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(t.PixelAt(x, y), c, tol) ? 1 : 0;
    return n;
}

}  // namespace

TEST(Render, GraphicsLandAtTheirScreenRectWithYUp) {
    testing_support::TestWorld world;
    Scene2D s;
    auto* g = s.Add<Graphic>("Box", {10, 20, 50, 40});
    g->SetColor(Color::FromHex(0x3366FF));
    SoftwareTarget target;
    target.DrawNow(world.GetScene());
    // y up: the box covers rows 240 .. 279 counted from the top.
    EXPECT_TRUE(Near(target.PixelAt(30, 260), Color::FromHex(0x3366FF)));
    EXPECT_TRUE(Near(target.PixelAt(30, 245), Color::FromHex(0x3366FF)));
    EXPECT_FALSE(Near(target.PixelAt(30, 282), Color::FromHex(0x3366FF)));
    EXPECT_FALSE(Near(target.PixelAt(30, 237), Color::FromHex(0x3366FF)));
    EXPECT_FALSE(Near(target.PixelAt(5, 260), Color::FromHex(0x3366FF)));
    EXPECT_EQ(CountColor(target, Color::FromHex(0x3366FF), 0, 0, 400, 300), 50 * 40);
}

TEST(Render, ColourRunOfRichTextShowsItsColourOnlyInsideTheRun) {
    testing_support::TestWorld world;
    Scene2D s;
    auto* label = s.Add<Text>("Label", {0, 100, 400, 100});
    label->SetFontSize(48);
    label->SetColor(Color::White());
    const std::string prefix = "White ";
    label->SetText(prefix + "<color=#FF2020>RED</color> white");
    SoftwareTarget target;
    target.DrawNow(world.GetScene());

    // The run's horizontal extent from the mesh (label local x = screen x here).
    Mesh mesh;
    label->BuildMesh(label->GetText(), mesh);
    const size_t first = RichText::Utf16Length(prefix + "<color=#FF2020>");
    const float x0 = mesh.Vertices[first * 4].Position.x;
    const float x1 = mesh.Vertices[(first + 2) * 4 + 1].Position.x;
    const Color red = Color::FromHex(0xFF2020);
    const int inside =
        CountColor(target, red, static_cast<int>(x0), 0, static_cast<int>(x1) + 1, 300, 0.12f);
    const int left = CountColor(target, red, 0, 0, static_cast<int>(x0), 300, 0.12f);
    const int right = CountColor(target, red, static_cast<int>(x1) + 1, 0, 400, 300, 0.12f);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    // The white text around it is drawn too.
    EXPECT_GT(CountColor(target, Color::White(), 0, 0, static_cast<int>(x0), 300), 50);
}

TEST(Render, CanvasGroupAlphaAndRectMaskApply) {
    testing_support::TestWorld world;
    Scene2D s;
    GameObject* panel = s.Add<Graphic>("Panel", {100, 100, 100, 100})->GetGameObject();
    panel->GetComponent<Graphic>()->SetColor(Color::FromHex(0x000000, 0));
    panel->AddComponent<RectMask2D>();
    auto* child = s.Add<Graphic>("Child", {-50, -50, 300, 300}, panel);
    child->SetColor(Color::FromHex(0xFFFFFF));
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    SoftwareTarget target;
    target.DrawNow(world.GetScene());
    // Inside the mask: white at half alpha over black.
    const Color mid = target.PixelAt(150, 150);
    EXPECT_NEAR(mid.r, 0.5f, 0.03f);
    // Outside the mask nothing, though the child's rect reaches there.
    EXPECT_NEAR(target.PixelAt(80, 150).r, 0.0f, 0.01f);
    EXPECT_NEAR(target.PixelAt(150, 90).r, 0.0f, 0.01f);
}

// A clear panel over the screen (a pointer catcher, a panel faded out) blends to nothing: it is
// not drawn at all, and what is under it shows as it was.
TEST(Render, ClearGraphicsAreNotDrawn) {
    testing_support::TestWorld world;
    Scene2D s;
    s.Add<Graphic>("Box", {10, 10, 50, 50})->SetColor(Color::FromHex(0x3366FF));
    s.Add<Graphic>("Catcher", {0, 0, 400, 300})->SetColor(Color::FromHex(0xFFFFFF, 0.0f));
    s.Add<Graphic>("Veil", {0, 0, 400, 300})->SetColor(Color::FromHex(0x000000, 0.5f));
    SoftwareTarget target;
    target.DrawNow(world.GetScene());
    // The box's two triangles and the veil's: the catcher's are left out.
    EXPECT_EQ(target.Drawer().Renderer().LastStats().Triangles, 4);
    EXPECT_TRUE(Near(target.PixelAt(30, 260), Color::FromHex(0x1A3380), 0.02f));
}

TEST(Render, NothingIsRedrawnWhenNothingChanged) {
    testing_support::TestWorld world;
    Scene2D s;
    auto* box = s.Add<Graphic>("Box", {10, 10, 20, 20});
    SoftwareTarget target;
    target.Attach(world.GetEngine());
    world.Step(1);
    EXPECT_EQ(target.Drawer().FramesDrawn(), 1u);
    world.Step(10);
    EXPECT_EQ(target.Drawer().FramesDrawn(), 1u);
    EXPECT_EQ(target.Drawer().FramesSkipped(), 10u);

    box->SetColor(Color::FromHex(0xFF0000));
    world.Step(3);
    EXPECT_EQ(target.Drawer().FramesDrawn(), 2u);
    EXPECT_TRUE(Near(target.PixelAt(15, 285), Color::FromHex(0xFF0000)));

    // A moved object, a resized screen: both redraw once.
    static_cast<RectTransform*>(box->GetTransform())->SetAnchoredPosition({50, 50});
    world.Step(2);
    EXPECT_EQ(target.Drawer().FramesDrawn(), 3u);
    Screen::SetSize(200, 200);
    world.Step(2);
    EXPECT_EQ(target.Drawer().FramesDrawn(), 4u);
    EXPECT_EQ(target.Width(), 200);
    target.Detach();
}

// The renderer's copy of a glyph page is the only one: glyphs added after it was made reach it
// as blocks, and a target made later gets the page drawn again from its glyphs. Both show the
// same text.
TEST(Render, GlyphsAddedLaterAndAPageDrawnAgainShowTheSameText) {
    testing_support::TestWorld world;
    Scene2D s;
    auto* label = s.Add<Text>("Label", {0, 100, 400, 100});
    label->SetFontSize(37);  // a size no other label uses, so its glyphs are new
    label->SetText("ab");
    SoftwareTarget kept;
    kept.DrawNow(world.GetScene());
    label->SetText("ab q7Z");
    kept.DrawNow(world.GetScene());
    // The pages the label draws from (other tests' pages may never have been drawn).
    ASSERT_FALSE(label->TextureRuns().empty());
    for (const auto& run : label->TextureRuns())
        EXPECT_FALSE(run.Source->Resident()) << run.Source->Name();

    SoftwareTarget fresh;
    fresh.DrawNow(world.GetScene());
    const Color background = kept.PixelAt(2, 2);
    int inked = 0, different = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const Color a = kept.PixelAt(x, y), b = fresh.PixelAt(x, y);
            different += !Near(a, b, 0.5f / 255) ? 1 : 0;
            inked += x >= 100 && !Near(a, background) ? 1 : 0;  // right of "ab"
        }
    }
    EXPECT_GT(inked, 200) << "the glyphs added later are drawn";
    EXPECT_EQ(different, 0);
}

// Clear starts the atlas again with a small page; a page it let go that is read again (a
// renderer that still held it) is clear, not the new page's glyphs.
TEST(Render, AGlyphPageLetGoByClearIsReadAsClear) {
    testing_support::TestWorld world;
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    atlas.Clear();
    Scene2D s;
    auto* label = s.Add<Text>("Label", {0, 0, 400, 100});
    label->SetFontSize(43);
    label->PrepareGlyphs("W");
    ASSERT_EQ(atlas.PageCount(), 1);
    const std::shared_ptr<Texture> old = atlas.Page(0);
    auto inked = [](const Texture& page) {
        int n = 0;
        for (size_t i = 3; i < page.Pixels().size(); i += 4) n += page.Pixels()[i] != 0 ? 1 : 0;
        return n;
    };
    old->Unload();
    EXPECT_GT(inked(*old), 20) << "read again, the page has its glyph";

    old->Unload();
    atlas.Clear();
    label->SetFontSize(44);
    label->PrepareGlyphs("M");
    ASSERT_EQ(atlas.PageCount(), 1);
    EXPECT_NE(atlas.Page(0), old);
    EXPECT_EQ(atlas.Page(0)->Height(), GlyphAtlas::FIRST_PAGE_HEIGHT);
    EXPECT_EQ(inked(*old), 0);
}

// A glyph page opens a quarter of its full height and doubles as it fills, before a second page
// is opened. The labels already on it keep their meshes and are drawn the same from the taller
// page, by the renderer that had the smaller one and by a new one.
TEST(Render, AGlyphPageThatGrowsDrawsTheLabelsOnItUnchanged) {
    // The glyphs of the tests before in this process may have grown the pages already.
    GlyphAtlas::Instance().Clear();
    testing_support::TestWorld world;
    Scene2D s;
    auto* label = s.Add<Text>("Label", {0, 100, 400, 100});
    label->SetFontSize(39);
    label->SetText("Grows gQ");
    auto* filler = s.Add<Text>("Filler", {0, 0, 400, 100});
    filler->GetGameObject()->SetActive(false);
    SoftwareTarget kept;
    kept.DrawNow(world.GetScene());
    ASSERT_FALSE(label->TextureRuns().empty());
    const std::shared_ptr<Texture> page = label->TextureRuns().front().Source;
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const int pages = atlas.PageCount();
    ASSERT_EQ(page, atlas.Page(pages - 1));
    const int opened = page->Height();
    ASSERT_LT(opened, GlyphAtlas::PAGE_EDGE);
    EXPECT_EQ(page->UVHeight(), GlyphAtlas::PAGE_EDGE);
    std::vector<Color> before;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) before.push_back(kept.PixelAt(x, y));
    const std::vector<UIVertex> mesh = label->GetMesh().Vertices;

    // Large glyphs at sizes no other label uses, until the page has grown.
    std::vector<int> heights{opened};
    for (int size = 60; size < 200 && atlas.PageCount() == pages; ++size) {
        filler->SetFontSize(size);
        filler->PrepareGlyphs("MWQ@");
        if (page->Height() != heights.back()) heights.push_back(page->Height());
    }
    ASSERT_GT(heights.size(), 1u);
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_EQ(heights[i], heights[i - 1] * 2);
    EXPECT_EQ(heights.back(), GlyphAtlas::PAGE_EDGE) << "full height before another page";
    ASSERT_EQ(atlas.PageCount(), pages + 1) << "then a page is opened";
    EXPECT_EQ(atlas.Page(pages)->Height(), GlyphAtlas::FIRST_PAGE_HEIGHT);

    kept.DrawNow(world.GetScene());
    SoftwareTarget fresh;
    fresh.DrawNow(world.GetScene());
    ASSERT_EQ(label->GetMesh().Vertices.size(), mesh.size());
    for (size_t i = 0; i < mesh.size(); ++i) {
        EXPECT_EQ(label->GetMesh().Vertices[i].UV.x, mesh[i].UV.x);
        EXPECT_EQ(label->GetMesh().Vertices[i].UV.y, mesh[i].UV.y);
    }
    int inked = 0, changed = 0, differsFresh = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const Color a = before[static_cast<size_t>(y) * 400 + x];
            inked += !Near(a, before[0]) ? 1 : 0;
            changed += !Near(a, kept.PixelAt(x, y), 0.5f / 255) ? 1 : 0;
            differsFresh += !Near(a, fresh.PixelAt(x, y), 0.5f / 255) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 200) << "the label is drawn";
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(differsFresh, 0);
}
