// Drawing costs: building the mesh of a 1 KB rich text, a full software-drawn frame of 60
// widgets, a board of 48 cards (drawn as rects and all as triangles), an idle frame (nothing
// changed, nothing drawn), and a headless screenshot.
#include <benchmark/benchmark.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Each benchmark here constructs its Engine before calling this. The scale is set by hand and no
// CanvasScaler is added, so it stays at 0.5 whatever the screen size.
GameObject* MakeCanvas() {
    GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
    // One canvas unit is half a pixel, so a 540 x 960 screen spans 1080 x 1920 units. The
    // positions and sizes passed to Place are in these units.
    c->AddComponent<Canvas>()->SetScaleFactor(0.5f);
    return c;
}

// Places a rect by its top left corner, with y counted downwards from the parent's top. The cast
// is unchecked, so the object must have been created with a RectTransform.
RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    // Both anchors sit on one point, so the size delta below is the rect's actual size rather than
    // an offset from the parent's size.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({x, -y});
    rt->SetSizeDelta({w, h});
    return rt;
}

// Appends whole pieces only, so no tag is cut in half. A piece is 124 bytes in UTF-8 (the emoji
// takes four), so the loop stops after nine pieces, at 1116 bytes.
std::string RichKilobyte() {
    const std::string piece =
        "Find the <color=#F65937>pairs</color> before the <b>clock</b> runs out; "
        "<i>every</i> match scores <size=52>more</size> 👻 ";
    std::string text;
    while (text.size() < 1024) text += piece;
    return text;
}

// 30 panels with a caption each: 60 widgets over a 540 × 960 screen.
void Build60Widgets(GameObject* canvas, std::vector<Graphic*>& faces) {
    for (int i = 0; i < 30; ++i) {
        GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvas->GetTransform());
        // Three columns and ten rows, with i / 3 as an integer division. The last panel, i = 29,
        // lands at x = 720, y = 1660 and ends at 1040, 1820, still inside the 1080 x 1920 units.
        Place(panel, 40 + (i % 3) * 340.0f, 40 + (i / 3) * 180.0f, 320, 160);
        auto* face = panel->AddComponent<Graphic>();
        face->SetColor(Color::FromHex(i % 2 ? 0x3B82F6 : 0x20D98E));
        faces.push_back(face);
        GameObject* label = GameObject::CreateWith<RectTransform>("Label", panel->GetTransform());
        static_cast<RectTransform*>(label->GetTransform())->StretchToParent();
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(44);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetText("Level " + std::to_string(i + 1));
    }
}

void BM_MeshOfOneKilobyteRichText(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* canvas = MakeCanvas();
    GameObject* go = GameObject::CreateWith<RectTransform>("Label", canvas->GetTransform());
    Place(go, 0, 0, 1000, 4000);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(44);
    const std::string rich = RichKilobyte();
    // Declared outside the loop so that the same Mesh is passed to each build, and so that the
    // vertex counter can read the last result afterwards.
    Mesh mesh;
    text->BuildMesh(rich, mesh);  // glyphs rendered once, outside the loop
    for (auto _ : state) {
        text->BuildMesh(rich, mesh);
        benchmark::DoNotOptimize(mesh.Vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.Vertices.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(rich.size()));
}
BENCHMARK(BM_MeshOfOneKilobyteRichText);

// Draws once, then times frames in which `change(i)` alters something so all is drawn again.
void MeasureRedraws(benchmark::State& state, Engine& engine, SoftwareTarget& target,
                    const std::function<void(size_t)>& change) {
    // Work that only a first draw needs is kept out of the timing.
    target.DrawNow(engine.GetScene());
    size_t i = 0;
    for (auto _ : state) {
        // The change is timed together with the draw. It must really alter the scene each time, or
        // DrawIfChanged has nothing to redraw and the loop times only the check.
        change(i++);
        target.DrawIfChanged(engine.GetScene());
    }
    // These figures describe the last frame drawn, not a sum or an average over the run.
    const auto& stats = target.Drawer().Renderer().LastStats();
    state.counters["batches"] = stats.Batches;
    state.counters["triangles"] = stats.Triangles;
    state.counters["rects"] = stats.Rects;
}

void BM_SoftwareFrameOf60Widgets(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* canvas = MakeCanvas();
    std::vector<Graphic*> faces;
    Build60Widgets(canvas, faces);
    SoftwareTarget target;
    target.Drawer().Renderer().SetRectFastPath(state.range(0) != 0);
    // One panel changes colour, so the frame is drawn in full.
    MeasureRedraws(state, engine, target, [&faces](size_t i) {
        // With 30 panels, calls 0 to 29 set one panel after another to 0.9 and calls 30 to 59 set
        // them back to 1.0. A panel is therefore never given the value it got on its previous
        // turn.
        faces[i % faces.size()]->SetAlpha((i / faces.size()) % 2 ? 1.0f : 0.9f);
    });
}
BENCHMARK(BM_SoftwareFrameOf60Widgets)
    ->ArgName("rects")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A rounded 9-sliced picture with a soft edge, like the cards' frames, faces and backs.
std::shared_ptr<Sprite> RoundedSprite(uint32_t rgb) {
    constexpr int N = 96, R = 24;
    auto tex = std::make_shared<Texture>(N, N, "card");
    auto& px = tex->MutablePixels();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // The pixel's centre is clamped to the inner square from 24 to 72, giving the nearest
            // point of that square. Along the straight sides only one coordinate moves; in the
            // corners both do, which makes the arc.
            const float cx = std::clamp(x + 0.5f, float{R}, float{N - R}),
                        cy = std::clamp(y + 0.5f, float{R}, float{N - R});
            // Alpha falls from 1 to 0 over the last pixel before distance R. Pixel (0, 48) is 23.5
            // away and gets 0.5, stored as 127; pixel (1, 48) is 22.5 away and is opaque; pixel
            // (0, 0) is about 33.2 away and is clear.
            const float a = std::clamp(R - std::hypot(x + 0.5f - cx, y + 0.5f - cy), 0.0f, 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * N + x) * 4];
            p[0] = static_cast<uint8_t>(rgb >> 16), p[1] = static_cast<uint8_t>(rgb >> 8),
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    // The border equals the corner radius, so the arcs lie wholly in the corner slices and keep
    // their shape when the middle is stretched.
    return std::make_shared<Sprite>("card", tex, Rect{0, 0, N, N}, SpriteBorder{R, R, R, R});
}

// 48 cards in 6 columns over a 540 x 960 screen, each a frame, a face and a back, all sliced;
// one card is half way through a flip.
void BM_SoftwareFrameOfBoard(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* canvas = MakeCanvas();
    const std::shared_ptr<Sprite> pictures[3] = {RoundedSprite(0x2A2F4F), RoundedSprite(0xF4E9D8),
                                                 RoundedSprite(0x6A4C93)};
    std::vector<Transform*> cards;
    for (int i = 0; i < 48; ++i) {
        GameObject* card = GameObject::CreateWith<RectTransform>("Card", canvas->GetTransform());
        // Card 47 is in column 5, row 7, at x = 900, y = 1618, and ends at 1060, 1818.
        Place(card, 30 + (i % 6) * 174.0f, 120 + (i / 6) * 214.0f, 160, 200);
        cards.push_back(card->GetTransform());
        for (int layer = 0; layer < 3; ++layer) {
            GameObject* go = GameObject::CreateWith<RectTransform>("Layer", card->GetTransform());
            auto* rt = static_cast<RectTransform*>(go->GetTransform());
            rt->StretchToParent();
            // Each layer is inset 6 units more than the one before on all four sides, so layer 2
            // measures 136 x 176 inside the 160 x 200 card. The maximum offset is negative because
            // it is measured from the parent's upper right corner.
            rt->SetOffsetMin({layer * 6.0f, layer * 6.0f});
            rt->SetOffsetMax({-layer * 6.0f, -layer * 6.0f});
            auto* image = go->AddComponent<Image>();
            image->SetSprite(pictures[layer]);
            image->SetType(Image::Type::Sliced);
        }
    }
    SoftwareTarget target;
    target.Drawer().Renderer().SetRectFastPath(state.range(0) != 0);
    // One card turning: squeezed across, so the whole board is drawn again.
    MeasureRedraws(state, engine, target, [&cards](size_t i) {
        // Calls 0 to 47 narrow one card each to 0.4, and a card stays narrow until calls 48 to 95
        // restore them in the same order. Each call thus changes exactly one card.
        cards[i % cards.size()]->SetLocalScale({(i / cards.size()) % 2 ? 1.0f : 0.4f, 1, 1});
    });
}
BENCHMARK(BM_SoftwareFrameOfBoard)->ArgName("rects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IdleFrameNothingChanged(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* canvas = MakeCanvas();
    std::vector<Graphic*> faces;
    Build60Widgets(canvas, faces);
    SoftwareTarget target;
    target.Attach(engine);
    // Lets the first drawing happen before the count is read, so that the check after the loop
    // sees only frames drawn while idle.
    engine.RunFrame();
    const uint64_t drawn = target.Drawer().FramesDrawn();
    for (auto _ : state) engine.RunFrame();
    if (target.Drawer().FramesDrawn() != drawn) state.SkipWithError("an idle frame was drawn");
    // Undoes Attach while both the engine and the target are still alive.
    target.Detach();
}
BENCHMARK(BM_IdleFrameNothingChanged);

void BM_HeadlessScreenshotToPng(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Engine engine(std::make_unique<HeadlessBackend>());
    GameObject* canvas = MakeCanvas();
    std::vector<Graphic*> faces;
    Build60Widgets(canvas, faces);
    const std::string path = "/tmp/gp-bench-shot.png";
    // The loop times the whole capture to the same path, not the drawing alone.
    for (auto _ : state) SoftwareTarget::CaptureScene(engine.GetScene(), path);
}
BENCHMARK(BM_HeadlessScreenshotToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
