// The desktop window under SDL's dummy video driver: F11 and resizing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {

void PressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }
}

TEST(Window, F11TogglesFullScreenAndResizingKeepsTheCanvasOnTheScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed
    engine::WindowOptions options;
    options.Visible = false;
    options.Renderer = engine::RendererChoice::Software;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Open(options);
    ASSERT_NE(backend, nullptr);
    engine::SdlBackend* window = backend.get();
    engine::Engine engine(std::move(backend));
    auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    engine.RunFrame();

    PressF11();
    engine.RunFrame();
    EXPECT_TRUE(window->IsFullscreen());
    PressF11();
    engine.RunFrame();
    EXPECT_FALSE(window->IsFullscreen());

    // Turned to landscape: the whole reference area still fits inside the window.
    SDL_SetWindowSize(window->Window(), 1280, 720);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(engine::Screen::Height(), 720);
    const auto* rect = canvasObject->GetComponent<engine::RectTransform>();
    const engine::Vector2 size = rect->Size();
    const float scale = rect->LocalScale().x;
    EXPECT_GE(size.x, 1080 - 0.5f);
    EXPECT_GE(size.y, 1920 - 0.5f);
    EXPECT_LE(size.x * scale, 1280 + 0.5f);
    EXPECT_LE(size.y * scale, 720 + 0.5f);
}

}  // namespace
