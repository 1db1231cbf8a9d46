// UI cost per frame: layout and mesh building of a screen of 60 widgets, and a frame where
// nothing changed (which must do next to nothing).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

std::string Numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

// A canvas with a panel of 12 rows of 5 buttons (an image each): 60 widgets in nested groups.
struct WidgetScreen {
    std::unique_ptr<Engine> TheEngine;
    RectTransform* Panel = nullptr;

    WidgetScreen() {
        Screen::SetSize(540, 960);
        TheEngine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvas->GetTransform());
        Panel = panel->GetComponent<RectTransform>();
        Panel->SetSizeDelta({984, 1600});
        panel->AddComponent<Image>();
        auto* column = panel->AddComponent<VerticalLayoutGroup>();
        column->SetPadding({24, 24, 24, 24});
        column->SetSpacing(12);
        column->SetChildControlWidth(true);
        column->SetChildControlHeight(true);
        for (int r = 0; r < 12; ++r) {
            GameObject* row = GameObject::CreateWith<RectTransform>(Numbered("Row", r), Panel);
            auto* line = row->AddComponent<HorizontalLayoutGroup>();
            line->SetSpacing(12);
            line->SetChildControlWidth(true);
            line->SetChildControlHeight(true);
            for (int c = 0; c < 5; ++c) {
                GameObject* b =
                    GameObject::CreateWith<RectTransform>(Numbered("B", c), row->GetTransform());
                b->AddComponent<Image>()->SetColor(Color::FromHex(0x20D98E));
                b->AddComponent<Button>();
                b->AddComponent<LayoutElement>()->SetPreferredSize(160, 100);
            }
        }
        TheEngine->RunFrame(1.0 / 60);
        BuildMeshes();
    }

    static size_t BuildMeshes() {
        size_t vertices = 0;
        for (Graphic* g : Graphic::All()) vertices += g->GetMesh().Vertices.size();
        return vertices;
    }
};

void BM_LayoutAndMeshOf60Widgets(benchmark::State& state) {
    WidgetScreen screen;
    Scene& scene = screen.TheEngine->GetScene();
    float width = 984;
    for (auto _ : state) {
        // A new panel width moves and resizes every row and button.
        width = width == 984 ? 900 : 984;
        screen.Panel->SetSizeDelta({width, 1600});
        UISystem::Update(scene);
        benchmark::DoNotOptimize(WidgetScreen::BuildMeshes());
    }
}
BENCHMARK(BM_LayoutAndMeshOf60Widgets);

// A whole headless frame with nothing changed (the drawing layer, which skips an unchanged
// scene by its change stamp, is measured by its own benchmark).
void BM_IdleFrameWith60Widgets(benchmark::State& state) {
    WidgetScreen screen;
    const uint64_t passes = UISystem::PassCount();
    for (auto _ : state) screen.TheEngine->RunFrame(1.0 / 60);
    // An idle frame must not run the layout pass at all.
    if (UISystem::PassCount() != passes) state.SkipWithError("the layout pass ran while idle");
}
BENCHMARK(BM_IdleFrameWith60Widgets);

// The UI's own share of an idle frame: the pass finds the change stamp unchanged.
void BM_IdleUiPass(benchmark::State& state) {
    WidgetScreen screen;
    Scene& scene = screen.TheEngine->GetScene();
    for (auto _ : state) UISystem::Update(scene);
}
BENCHMARK(BM_IdleUiPass);

// What a frame costs when the meshes must be checked against their rects (a redraw).
void BM_MeshCheckOf60Widgets(benchmark::State& state) {
    WidgetScreen screen;
    for (auto _ : state) benchmark::DoNotOptimize(WidgetScreen::BuildMeshes());
}
BENCHMARK(BM_MeshCheckOf60Widgets);

}  // namespace

BENCHMARK_MAIN();
