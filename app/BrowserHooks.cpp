#include "app/BrowserHooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/PageQueries.h"
#include "app/access/Announcer.h"
#include "app/access/ScreenMirror.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/web/BrowserPage.h"
#endif

namespace app {

#ifdef __EMSCRIPTEN__

namespace {

engine::Engine* g_engine = nullptr;
std::string g_answer;  // the last answer, read by the page before it asks again

// Screen pixels per CSS pixel of the canvas.
float PixelRatio() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0)
        return 1.0f;
    return static_cast<float>(engine::Screen::Width() / w);
}

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

// clang-format off
// The page's accessible mirror (web/a11y.js): the screen in words, and the lines it says.
EM_JS(void, JsMirror, (const char* json), {
    if (Module.gpMirror) Module.gpMirror(UTF8ToString(json));
});
EM_JS(void, JsSay, (const char* line), {
    if (Module.gpSay) Module.gpSay(UTF8ToString(line));
});
// clang-format on

}  // namespace

void InstallBrowserHooks(engine::Engine& engine) {
    g_engine = &engine;
    ScreenMirror::Publish = [](const std::string& json) { JsMirror(json.c_str()); };
    Announcer::Speak = [](const std::string& line) { JsSay(line.c_str()); };
    if (engine::GameObject* canvas = engine.GetScene().FindByPath("Canvas")) {
        canvas->AddComponent<ScreenMirror>();
        canvas->AddComponent<Announcer>();
    }
}

}  // namespace app

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* gp_state() { return app::Answer(app::page::State()); }
EMSCRIPTEN_KEEPALIVE const char* gp_saved() { return app::Answer(app::page::Saved()); }
EMSCRIPTEN_KEEPALIVE const char* gp_language() { return app::Answer(app::page::Language()); }
EMSCRIPTEN_KEEPALIVE const char* gp_rect(const char* path) {
    if (!app::g_engine || !path) return app::Answer("null");
    return app::Answer(app::page::Rect(app::g_engine->GetScene(), path, app::PixelRatio()));
}
// The mirror's control or cell at `path` was pressed, or took the page's focus. Neither reaches
// SDL's queue, so the frames are woken here if a quiet screen had stopped them.
EMSCRIPTEN_KEEPALIVE int gp_a11y_press(const char* path) {
    const bool pressed =
        app::g_engine && path && app::ScreenMirror::Press(app::g_engine->GetScene(), path);
    if (pressed) engine::browser::WakeFrames();
    return pressed;
}
EMSCRIPTEN_KEEPALIVE int gp_a11y_focus(const char* path) {
    const bool focused =
        app::g_engine && path && app::ScreenMirror::Focus(app::g_engine->GetScene(), path);
    if (focused) engine::browser::WakeFrames();
    return focused;
}
EMSCRIPTEN_KEEPALIVE const char* gp_board() {
    if (!app::g_engine) return app::Answer("[]");
    return app::Answer(app::page::Board(app::g_engine->GetScene(), app::PixelRatio()));
}
}

#else

void InstallBrowserHooks(engine::Engine&) {}

}  // namespace app

#endif
