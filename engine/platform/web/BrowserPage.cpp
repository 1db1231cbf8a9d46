#include "engine/platform/web/BrowserPage.h"

#include <string_view>

#include "engine/anim/Motion.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <unicode/putil.h>

#include "engine/audio/AudioDevice.h"
#include "engine/image/Texture.h"
#include "engine/platform/web/WebFontFetch.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    // No share sheet for files: a download, and the text on the clipboard.
    var link = document.createElement("a");
    link.href = URL.createObjectURL(picture);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(message).catch(function() {});
    return 2;
});

EM_JS(int, JsOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, JsOnAppleDevice, (), {
    var agent = navigator.userAgent || "";
    return /iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1)
        ? 1 : 0;
});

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
    // Out of the browser's animation frames: nothing moves and nothing is due soon. A timer
    // (the next thing due, or at the latest LONGEST_PAUSE_MS) or any SDL event brings it back.
    bool Paused = false;
    unsigned Timer = 0;  // the timer that counts, so an earlier one that fires does nothing
};

Loop* g_loop = nullptr;

// A pause longer than this would gain nothing, and a wake-up lost for any reason costs no
// more than this (the desktop bounds its wait the same way).
constexpr double LONGEST_PAUSE_MS = 10000;
// Shorter waits stay on the animation frames: a timer's lateness would show in an animation.
constexpr double SHORTEST_PAUSE_MS = 50;

bool InputWaits() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void Resume() {
    if (!g_loop || !g_loop->Paused) return;
    g_loop->Paused = false;
    ++g_loop->Timer;
    emscripten_resume_main_loop();
}

void TimerFired(void* timer) {
    if (g_loop && g_loop->Paused && reinterpret_cast<uintptr_t>(timer) == g_loop->Timer) Resume();
}

// Every event that reaches SDL's queue (a touch, a key, a resize, the page shown again, a
// back press) runs frames again.
int EventArrived(void*, SDL_Event*) {
    Resume();
    return 1;
}

void Pause(double waitMs) {
    Loop& loop = *g_loop;
    loop.Paused = true;
    ++loop.Timer;
    emscripten_pause_main_loop();
    emscripten_async_call(TimerFired, reinterpret_cast<void*>(static_cast<uintptr_t>(loop.Timer)),
                          static_cast<int>(std::ceil(std::min(waitMs, LONGEST_PAUSE_MS))));
}

void Frame(void* data) {
    Loop& loop = *static_cast<Loop*>(data);
    Engine& engine = *loop.Game;
    const double now = emscripten_get_now();
    // The desktop sleeps until something is due; here a frame where nothing moves, nothing is
    // due and no input waits is left out, and a longer quiet stops the animation frames
    // altogether until an event or the next thing due.
    const double wanted = engine.SecondsUntilNextFrame();
    if (!engine.QuitRequested() && wanted > 0 && !InputWaits()) {
        const double waitMs = wanted * 1000.0 - (now - loop.LastFrame);
        if (waitMs > 0) {
            if (waitMs >= SHORTEST_PAUSE_MS) Pause(waitMs);
            return;
        }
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

void PrepareEngine() {
    FontAsset::UseFontFolder(FontAsset::WEB_FONT_DIR);
    FontLibrary::Instance().SetFontFetcher(FetchFontFromPage);
    Texture::SetThreadsAllowed(false);
    AudioDevice::SetPlatform({.ChooseDriver = [] { return true; }, .CloseOnThread = false});
}

void PersistDataFolder() { JsPersist(); }

void WakeFrames() { Resume(); }

bool OpenInNewTab(const std::string& url) {
    if (JsOpenInNewTab(WebAddressOf(url).c_str())) return true;
    Log::Warning("The browser did not open a new tab for the link (a pop-up blocker?)");
    return false;
}

PictureOffer OfferPicture(const std::string& text, const std::filesystem::path& picture) {
    switch (JsOfferPicture(text.c_str(), picture.string().c_str())) {
        case 1: return PictureOffer::ShareSheet;
        case 2: return PictureOffer::Download;
        default: return PictureOffer::None;
    }
}

bool Online() { return JsOnline() != 0; }

bool OnAppleDevice() { return JsOnAppleDevice() != 0; }
bool PrefersReducedMotion() { return JsReducedMotion() != 0; }

void RunFrames(Engine& engine, std::function<void(double)> afterFrame,
               std::function<void()> finished) {
    // Lives as long as the page: the loop never hands it back.
    auto* loop = new Loop{&engine, std::move(afterFrame), std::move(finished), 0};
    g_loop = loop;
    loop->LastFrame = emscripten_get_now();
    SDL_AddEventWatch(EventArrived, nullptr);
    emscripten_set_main_loop_arg(Frame, loop, 0, 0);
}

#else

void ShowFirstScreen() {}
void PrepareIcu() {}
void PrepareEngine() {}
void PersistDataFolder() {}
void WakeFrames() {}
bool OpenInNewTab(const std::string&) { return false; }
PictureOffer OfferPicture(const std::string&, const std::filesystem::path&) {
    return PictureOffer::None;
}
bool Online() { return false; }
bool OnAppleDevice() { return false; }
bool PrefersReducedMotion() { return false; }
void RunFrames(Engine&, std::function<void(double)>, std::function<void()>) {
    Log::Error("The browser's frame loop exists only in the web build");
}

#endif

std::string WebAddressOf(const std::string& url) {
    constexpr std::string_view PLAY = "market://details?";
    constexpr std::string_view APPLE = "itms-apps://";
    if (url.starts_with(PLAY))
        return "https://play.google.com/store/apps/details?" + url.substr(PLAY.size());
    if (url.starts_with(APPLE)) return "https://" + url.substr(APPLE.size());
    return url;
}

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
