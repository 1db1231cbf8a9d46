#include "engine/platform/BrowserPage.h"

#include "engine/anim/Motion.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <unicode/putil.h>

#include <memory>
#include <system_error>
#endif

namespace engine::browser {

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
EM_JS(void, JsPersist, (), {
    // One write-back at a time; a request during one is kept for right after it.
    var state = Module.gpPersist || (Module.gpPersist = {running: false, again: false});
    if (state.running) { state.again = true; return; }
    state.running = true;
    FS.syncfs(false, function(error) {
        state.running = false;
        if (error) console.warn("Ghost Pairs: the saved data did not reach the browser's storage: " + error);
        if (state.again) { state.again = false; _gp_persist_again(); }
    });
});

EM_JS(int, JsOpenInNewTab, (const char* url), {
    // Not "noopener" in the features: with it the browser hands back no window even when it
    // opened one, and a blocked pop-up could not be told apart.
    var opened = window.open(UTF8ToString(url), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
});

EM_JS(int, JsOfferPicture, (const char* text, const char* path), {
    var message = UTF8ToString(text);
    var file = UTF8ToString(path);
    var bytes;
    try { bytes = FS.readFile(file); } catch (e) { return 0; }
    var name = file.substring(file.lastIndexOf("/") + 1);
    var picture = new File([bytes], name, {type: "image/png"});
    if (navigator.canShare && navigator.share && navigator.canShare({files: [picture]})) {
        navigator.share({files: [picture], text: message}).catch(function(e) {
            if (e && e.name !== "AbortError") console.warn("Ghost Pairs: share failed: " + e);
        });
        return 1;
    }
    var link = document.createElement("a");
    link.href = URL.createObjectURL(picture);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(message).catch(function() {});
    return 1;
});

EM_JS(int, JsOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, JsReducedMotion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(void, JsEnded, (), { if (Module.gpEnded) Module.gpEnded(); });

EM_JS(void, JsFirstScreen, (), { if (Module.gpFirstScreen) Module.gpFirstScreen(); });
// clang-format on

struct Loop {
    Engine* Game = nullptr;
    std::function<void(double)> AfterFrame;
    std::function<void()> Finished;
    double LastFrame = 0;
};

Loop* g_loop = nullptr;

bool InputWaits() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void Frame(void* data) {
    Loop& loop = *static_cast<Loop*>(data);
    Engine& engine = *loop.Game;
    const double now = emscripten_get_now();
    // The desktop would sleep until something is due; here the browser calls every frame and
    // one where nothing moves, nothing is due and no input waits is left out.
    const double wanted = engine.SecondsUntilNextFrame();
    if (!engine.QuitRequested() && wanted > 0 && !InputWaits() &&
        (now - loop.LastFrame) / 1000.0 < wanted) {
        return;
    }
    loop.LastFrame = now;
    engine.RunFrame();
    if (loop.AfterFrame) loop.AfterFrame(emscripten_get_now() - now);
    if (engine.QuitRequested()) {
        emscripten_cancel_main_loop();
        engine.Shutdown();
        if (loop.Finished) loop.Finished();
        JsEnded();
    }
}

}  // namespace

void ShowFirstScreen() { JsFirstScreen(); }

void PrepareIcu() { u_setDataDirectory(ICU_FOLDER); }

void PersistDataFolder() { JsPersist(); }

bool OpenInNewTab(const std::string& url) {
    if (JsOpenInNewTab(url.c_str())) return true;
    Log::Warning("The browser did not open a new tab for the link (a pop-up blocker?)");
    return false;
}

bool OfferPicture(const std::string& text, const std::filesystem::path& picture) {
    return JsOfferPicture(text.c_str(), picture.string().c_str()) != 0;
}

bool Online() { return JsOnline() != 0; }

bool PrefersReducedMotion() { return JsReducedMotion() != 0; }

void RunFrames(Engine& engine, std::function<void(double)> afterFrame,
               std::function<void()> finished) {
    // Lives as long as the page: the loop never hands it back.
    auto* loop = new Loop{&engine, std::move(afterFrame), std::move(finished), 0};
    g_loop = loop;
    loop->LastFrame = emscripten_get_now();
    emscripten_set_main_loop_arg(Frame, loop, 0, 0);
}

#else

void ShowFirstScreen() {}
void PrepareIcu() {}
void PersistDataFolder() {}
bool OpenInNewTab(const std::string&) { return false; }
bool OfferPicture(const std::string&, const std::filesystem::path&) { return false; }
bool Online() { return false; }
bool PrefersReducedMotion() { return false; }
void RunFrames(Engine&, std::function<void(double)>, std::function<void()>) {
    Log::Error("The browser's frame loop exists only in the web build");
}

#endif

}  // namespace engine::browser

#ifdef __EMSCRIPTEN__
extern "C" {
// The page is being hidden (another tab, the phone's home screen, closing): the browser stops
// the animation frames at once, so the game goes to the background here, where it saves what
// it would save on a phone's pause; SDL's own event brings it back when the page shows again.
EMSCRIPTEN_KEEPALIVE void gp_page_hidden() {
    using engine::browser::g_loop;
    if (g_loop && !g_loop->Game->QuitRequested()) g_loop->Game->SetBackground(true);
}

// The page's prefers-reduced-motion changed.
EMSCRIPTEN_KEEPALIVE void gp_reduced_motion(int reduced) {
    engine::Motion::SetReduced(reduced != 0);
}

// Called by the page's script when a write-back asked for during another one may start.
EMSCRIPTEN_KEEPALIVE void gp_persist_again() { engine::browser::PersistDataFolder(); }

// The browser's or the phone's back button (the page's history): the back key, pressed and
// released, through SDL's queue like any key.
EMSCRIPTEN_KEEPALIVE void gp_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}
}
#endif
