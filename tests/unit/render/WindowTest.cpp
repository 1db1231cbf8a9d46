// The desktop window under SDL's dummy video driver: F11 and resizing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {

// Only queues the two events. SDL copies each event as it is pushed, so the local may go out of
// scope, and nothing reacts until a later RunFrame reads the queue.
void PressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }
}

// Runs one window through full screen on, full screen off and a resize, so the canvas is measured
// after the toggles and not on a freshly opened window.
TEST(Window, F11TogglesFullScreenAndResizingKeepsTheCanvasOnTheScreen) {
    // Has to come before Open, because SDL reads the variable when its video part starts. The last
    // argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed
    engine::WindowOptions options;
    options.Visible = false;
    options.Renderer = engine::RendererChoice::Software;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Open(options);
    ASSERT_NE(backend, nullptr);
    // The engine takes over the backend below, so this plain pointer is the test's only way to it
    // and is good only while the engine lives.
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
    // Two frames pass before the sizes are read, which leaves room for a resize noticed in one
    // frame and laid out in the next.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(engine::Screen::Height(), 720);
    // Expand takes the smaller of the two ratios: 1280 / 1080 is about 1.19 and 720 / 1920 is
    // 0.375, so the scale is 0.375. The canvas is then 1920 units high and about 3413 wide, no
    // smaller than the reference on either axis.
    const auto* rect = canvasObject->GetComponent<engine::RectTransform>();
    const engine::Vector2 size = rect->Size();
    const float scale = rect->LocalScale().x;
    EXPECT_GE(size.x, 1080 - 0.5f);
    EXPECT_GE(size.y, 1920 - 0.5f);
    // Size times scale is the canvas in window pixels, here 1920 * 0.375 = 720. The half pixel
    // allows for rounding.
    EXPECT_LE(size.x * scale, 1280 + 0.5f);
    EXPECT_LE(size.y * scale, 720 + 0.5f);
}

// A finger's tap reaches the game as one press and one release at the finger's place, whether
// SDL's own mouse events made from it arrive too (before or after the finger's) or not; a real
// mouse still clicks once, also where SDL makes finger events from it.
TEST(Window, ATapIsOnePressAtTheFingersPlace) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::WindowOptions options;
    options.Visible = false;
    options.Renderer = engine::RendererChoice::Software;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Open(options);
    ASSERT_NE(backend, nullptr);
    engine::Engine engine(std::move(backend));
    engine.RunFrame();

    // SDL gives a finger's place as a fraction of the window, not in pixels. The device tells the
    // kinds apart: 1 stands for a touch screen, SDL_MOUSE_TOUCHID for a finger that SDL made from
    // a mouse.
    auto finger = [](Uint32 type, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Here the place is in pixels from the top left. The which field is SDL_TOUCH_MOUSEID for a
    // mouse event made from a finger, and 0 stands for a real mouse.
    auto mouse = [](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    // The window is 540 x 960; a quarter across and down is (135, 240), 720 up from the bottom.
    const SDL_Event down = finger(SDL_FINGERDOWN, 0.25f, 0.25f);
    const SDL_Event up = finger(SDL_FINGERUP, 0.25f, 0.25f);
    const SDL_Event fakeDown = mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 135, 240);
    const SDL_Event fakeUp = mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 135, 240);
    struct Case {
        const char* Name;
        std::vector<SDL_Event> Events;
        engine::Vector2 At;
        bool Leaves = false;  // the pointer is gone after the release: a finger lifted
    };
    // The expected places count y from the bottom: 960 - 240 = 720. The real mouse clicks in the
    // exact middle, where 480 is the same from either end.
    const std::vector<Case> cases = {
        {"finger alone", {down, up}, {135, 720}, true},
        {"mouse made after the finger", {down, fakeDown, up, fakeUp}, {135, 720}, true},
        {"mouse made before the finger", {fakeDown, down, fakeUp, up}, {135, 720}, true},
        {"a real mouse",
         {mouse(SDL_MOUSEBUTTONDOWN, 0, 270, 480), mouse(SDL_MOUSEBUTTONUP, 0, 270, 480)},
         {270, 480}},
        {"a mouse with the fingers SDL makes from it",
         {mouse(SDL_MOUSEBUTTONDOWN, 0, 270, 480),
          finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
          mouse(SDL_MOUSEBUTTONUP, 0, 270, 480),
          finger(SDL_FINGERUP, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
         {270, 480}},
    };
    // All events of a case are queued before a single frame, so the doubles have to be recognised
    // within that frame. The loop copies each event because SDL_PushEvent takes a pointer to a
    // non-const one.
    for (const Case& c : cases) {
        for (SDL_Event e : c.Events) SDL_PushEvent(&e);
        engine.RunFrame();
        int presses = 0, releases = 0, leaves = 0;
        for (const engine::InputEvent& e : engine::Input::FrameEvents()) {
            if (e.Type == engine::InputEvent::Kind::PointerLeave) {
                ++leaves;
                // The events are walked in their order, so the releases counted so far show
                // whether the leave came after the release.
                EXPECT_EQ(releases, 1) << c.Name << ": the pointer leaves after its release";
            }
            if (e.Type == engine::InputEvent::Kind::PointerDown) {
                ++presses;
                EXPECT_NEAR(e.Position.x, c.At.x, 0.5f) << c.Name;
                EXPECT_NEAR(e.Position.y, c.At.y, 0.5f) << c.Name;
            }
            if (e.Type == engine::InputEvent::Kind::PointerUp) ++releases;
        }
        // Exact counts matter: an event SDL made from the other device would give a second press
        // or release if it got through.
        EXPECT_EQ(presses, 1) << c.Name;
        EXPECT_EQ(releases, 1) << c.Name;
        EXPECT_EQ(leaves, c.Leaves ? 1 : 0) << c.Name;
    }
}

}  // namespace
