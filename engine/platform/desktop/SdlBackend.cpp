#include "engine/platform/desktop/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/image/PngWriter.h"
#include "engine/image/Texture.h"
#include "engine/input/Input.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A machine without a GPU device node would run GL on the CPU (Mesa's llvmpipe), which costs
// far more memory and start-up time than SDL's own software renderer.
bool HasGpu() {
    if constexpr (browser::IN_BROWSER) return true;  // the page's WebGL
    if (const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::string(sw) != "0")
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_F9: return KeyCode::F9;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        default: return KeyCode::None;
    }
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL's drivers that open no visible window; used only when SDL_VIDEODRIVER asks for them.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

// An environment variable set only while SDL starts, and only where the caller left it unset:
// the caller's own setting is never changed, and what was set here is taken away after.
class StartupSetting {
public:
    explicit StartupSetting(const char* name) : _name(name) {}
    void SetUnlessGiven(const char* value) {
        if (!IsSet(_name)) _set = setenv(_name, value, 1) == 0;
    }
    ~StartupSetting() {
        if (_set) unsetenv(_name);
    }
    StartupSetting(const StartupSetting&) = delete;
    StartupSetting& operator=(const StartupSetting&) = delete;

private:
    const char* _name;
    bool _set = false;
};

// Without a session bus, the desktop's message-bus library would start `dbus-launch` (a fork
// and a search of PATH, or a new bus daemon) the moment SDL asks for the bus. The game needs the
// bus for nothing it cannot do without (the screen saver, input methods), so while SDL starts
// the bus address names a transport that fails at once.
void NoBusAutolaunch(StartupSetting& address) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;
    }
    address.SetUnlessGiven("disabled:");
}

// A wait this long, or one for input alone, is a quiet moment.
constexpr int QUIET_WAIT_MS = 50;

constexpr const char* NO_DISPLAY =
    "No display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set";

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowOptions& options) {
#if defined(__GLIBC__)
    // Pictures decode ahead on threads of their own, and the C library would give each such
    // thread a heap of its own: their pixels outlive the thread, and those heaps keep what was
    // freed in them (4.5 MB more resident on the largest board). Every thread shares the one.
    mallopt(M_ARENA_MAX, 1);
#endif
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->Create(options)) return nullptr;
    return backend;
}

bool SdlBackend::Create(const WindowOptions& options) {
    bool software = options.Renderer == RendererChoice::Software ||
                    (options.Renderer == RendererChoice::Auto && !HasGpu());
    // Without this hint the software renderer would still present through GL and load Mesa.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display SDL would fall back to an invisible window and run on unseen.
    const bool driverChosen = IsSet("SDL_VIDEODRIVER") || browser::IN_BROWSER;
    if (!driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        Log::Error(NO_DISPLAY, "); use --headless to run without a window");
        return false;
    }
    StartupSetting busAddress("DBUS_SESSION_BUS_ADDRESS");
    NoBusAutolaunch(busAddress);
    // The game takes no typed text, yet the X input method SDL opens reads the locale's whole
    // compose table (thousands of key sequences) while the window system starts: while SDL
    // starts, the table is read from an empty file instead.
    StartupSetting composeFile("XCOMPOSEFILE");
    composeFile.SetUnlessGiven("/dev/null");
    // Read when the window is made (below), so they only need to last while SDL starts.
    StartupSetting x11Class("SDL_VIDEO_X11_WMCLASS");
    StartupSetting waylandId("SDL_VIDEO_WAYLAND_WMCLASS");
    if (!options.AppId.empty()) {
        x11Class.SetUnlessGiven(options.AppId.c_str());
        waylandId.SetUnlessGiven(options.AppId.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Cannot start the video system: ", SDL_GetError());
        return false;
    }
    if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        Log::Error(NO_DISPLAY, " or cannot be reached); use --headless to run without a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    auto openWindow = [&] {
        _window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
        return _window != nullptr;
    };
    if (!openWindow()) {
        Log::Error("Cannot open the window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (!software) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (!_renderer) {
            Log::Warning("No accelerated renderer (", SDL_GetError(), "); drawing in software");
            // The window must be made again for the hint to take effect.
            SDL_DestroyWindow(_window);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            software = true;
            if (!openWindow()) {
                Log::Error("Cannot open the window: ", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
                return false;
            }
        }
    }
    if (software) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Log::Error("Cannot create a renderer: ", SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _software = software;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _rendererName = info.name ? info.name : "unknown";
    _drawer = std::make_unique<FrameDrawer>(_renderer);
    // The software renderer draws into the window's own surface, which keeps its pixels from
    // frame to frame: only what changed is drawn again and sent to the display.
    _drawer->Renderer().SetPartialRedraw(software);
    _start = SDL_GetPerformanceCounter();
    UpdateScreenSize();
    return true;
}

SdlBackend::~SdlBackend() {
    // The draw hook goes with the engine, which owns this back end and outlives it only briefly.
    if (_drawer) {
        Log::Debug("Window frames drawn ", _drawer->FramesDrawn(), ", skipped ",
                   _drawer->FramesSkipped());
    }
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_window || _renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last subsystem gone, SDL lets go of the desktop's message bus too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string SdlBackend::Name() const { return "sdl (" + _rendererName + ")"; }

void SdlBackend::Attach(Engine& engine) {
    Backend::Attach(engine);
    _drawHook = engine.AddHook(FramePhase::Draw, [this] {
        if (!_capturePath.empty()) _drawer->Invalidate();
        _drawer->DrawIfChanged(_engine->GetScene());
    });
}

double SdlBackend::RealTime() {
    return static_cast<double>(SDL_GetPerformanceCounter() - _start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double SdlBackend::NextFrameDelta() {
    const double now = RealTime();
    double delta = now - _lastFrame;
    // Back from the background, the first frame covers one frame's time, not the absence.
    if (_resumeClock) {
        delta = FrameInterval();
        _resumeClock = false;
    }
    _lastFrame = now;
    _frameStart = now;
    return std::max(0.0, delta);
}

double SdlBackend::FrameInterval() const {
    int fps = Time::TargetFrameRate();
    if (fps <= 0) {
        SDL_DisplayMode mode{};
        const int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
        fps = SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate > 0
                  ? mode.refresh_rate
                  : 60;
    }
    return 1.0 / fps;
}

void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(_window, &w, &h);
    if (w == Screen::Width() && h == Screen::Height()) return;
    Screen::SetSize(w, h);
    for (Canvas* canvas : Canvas::All()) canvas->UpdateRootRect();
    if (_engine) _engine->GetScene().MarkChanged();
}

Vector2 SdlBackend::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    const float sx = static_cast<float>(Screen::Width()) / std::max(1, ww);
    const float sy = static_cast<float>(Screen::Height()) / std::max(1, wh);
    // Screen space has y up from the bottom edge.
    return {windowX * sx, Screen::Height() - windowY * sy};
}

Vector2 SdlBackend::FingerToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    return ToScreen(x * static_cast<float>(ww), y * static_cast<float>(wh));
}

void SdlBackend::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (_engine) _engine->RequestQuit(0);
            break;
        case SDL_APP_WILLENTERBACKGROUND: _minimised = true; break;
        case SDL_APP_DIDENTERFOREGROUND: _minimised = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: _minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: _minimised = false; break;
                // A window behind another one is still seen: it keeps running and drawing.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
                case SDL_WINDOWEVENT_EXPOSED: _drawer->Invalidate(); break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (_engine) _engine->RequestQuit(0);
                    break;
                default: break;
            }
            break;
        // The mouse events SDL makes from a finger come with the finger's own events: those
        // move the pointer, so that a tap is one press whichever of the two arrives first.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::PointerDown(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::PointerUp(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::PointerMove(ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::Wheel(ToScreen(x, y), {e.wheel.preciseX * dir, e.wheel.preciseY * dir});
            break;
        }
        // The first finger down is the pointer until it lifts; every finger is counted. Fingers
        // SDL makes from the mouse (where it is asked to) are the mouse's own press.
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const auto id = static_cast<int64_t>(e.tfinger.fingerId);
            _fingers.insert(id);
            Input::SetTouches(static_cast<int>(_fingers.size()));
            if (!_pointerFinger) {
                _pointerFinger = id;
                const Vector2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
                Input::PointerMove(p);
                Input::PointerDown(p);
            }
            break;
        }
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID &&
                _pointerFinger == static_cast<int64_t>(e.tfinger.fingerId))
                Input::PointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const auto id = static_cast<int64_t>(e.tfinger.fingerId);
            _fingers.erase(id);
            Input::SetTouches(static_cast<int>(_fingers.size()));
            if (_pointerFinger == id) {
                _pointerFinger.reset();
                Input::PointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
                // A lifted finger hovers over nothing: what it touched shows no highlight.
                Input::PointerLeave();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                break;
            }
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            const Modifier mods =
                (e.key.keysym.mod & KMOD_SHIFT) ? Modifier::Shift : Modifier::None;
            if (e.type == SDL_KEYUP) {
                Input::KeyUp(key, mods);
            } else if (!e.key.repeat || key == KeyCode::Tab || key == KeyCode::Up ||
                       key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right) {
                // Held navigation keys repeat; held Enter, Space and back do not.
                Input::KeyDown(key, mods);
            }
            break;
        }
        default: break;
    }
    const bool background = _minimised;
    if (_engine && background != _engine->InBackground()) {
        _engine->SetBackground(background);
        if (!background) {
            _resumeClock = true;
            _drawer->Invalidate();
        }
    }
}

void SdlBackend::ToggleFullscreen() {
    const Uint32 mode = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(_window, mode) != 0) {
        Log::Warning("Cannot ", mode ? "enter" : "leave", " full screen: ", SDL_GetError());
        return;
    }
    UpdateScreenSize();
    _drawer->Invalidate();
}

bool SdlBackend::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::Present() {
    if (!_drawer->DrewLastFrame()) return;
    if (!_capturePath.empty()) {
        CaptureWindow(_capturePath);
        _capturePath.clear();
    }
    const CanvasRenderer& drawn = _drawer->Renderer();
    if (!drawn.PartialRedraw() || drawn.LastStats().Full) {
        SDL_RenderPresent(_renderer);
        return;
    }
    const std::vector<ScreenRect>& rects = drawn.LastDrawnRects();
    if (rects.empty()) return;  // the frame changed nothing on screen
    std::vector<SDL_Rect> update;
    for (const ScreenRect& r : rects) update.push_back({r.X, r.Y, r.W, r.H});
    SDL_RenderFlush(_renderer);
    if (SDL_UpdateWindowSurfaceRects(_window, update.data(), static_cast<int>(update.size())) !=
        0) {
        SDL_RenderPresent(_renderer);
    }
}

void SdlBackend::CaptureNextFrame(const std::string& path) {
    _capturePath = path;
    _drawer->Invalidate();
}

bool SdlBackend::CaptureWindow(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) !=
        0) {
        Log::Error("Cannot read the window for ", path, ": ", SDL_GetError());
        return false;
    }
    // The window shows no transparency.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return PngWriter::Write(pixels.data(), w, h, w * 4, path);
}

void SdlBackend::GiveBackFreedMemory() {
    // The pictures' copies SDL lets go, and the buffers a picture is decoded through, are
    // blocks in the middle of the heap, which the C library keeps for later; once some went, the
    // loop gives their pages back to the system while it waits (a fraction of a millisecond,
    // never inside a frame).
    const uint64_t freed = _drawer->Renderer().CopiesLetGo() + Texture::SourceReads();
    if (freed == _freedWhenTrimmed) return;
    _freedWhenTrimmed = freed;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SdlBackend::WaitForNextFrame(double latest) {
    // Milliseconds left until `latest`, at most `ms`.
    auto capped = [this, latest](int ms) {
        if (std::isinf(latest)) return ms;
        const double left = std::ceil((latest - RealTime()) * 1000.0);
        return static_cast<int>(std::clamp(left, 0.0, static_cast<double>(ms)));
    };
    if (_engine && _engine->InBackground()) {
        // Nothing runs in the background: sleep until the window hears from the system.
        SDL_WaitEventTimeout(nullptr, capped(1000));
        return;
    }
    // Nothing moving, nothing due: only input can change the screen, so the loop waits for it.
    // The wait is bounded all the same, so that a lost wake-up costs one frame, not the game.
    constexpr int LONGEST_WAIT_MS = 10000;
    const double wanted = _engine ? _engine->SecondsUntilNextFrame() : 0.0;
    if (std::isinf(wanted)) {
        const int ms = capped(LONGEST_WAIT_MS);
        if (ms >= QUIET_WAIT_MS) GiveBackFreedMemory();
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    const double due = std::min(_frameStart + std::max(FrameInterval(), wanted), latest);
    const double now = RealTime();
    if (due <= now) return;
    const int ms =
        static_cast<int>(std::min(std::ceil((due - now) * 1000.0), double{LONGEST_WAIT_MS}));
    if (ms >= QUIET_WAIT_MS) GiveBackFreedMemory();
    if (wanted <= 0 && _drawer->DrewLastFrame()) {
        // Something moves: frames keep their pace whatever the input does.
        SDL_Delay(static_cast<Uint32>(ms));
    } else {
        // Waiting for a deadline: an event (a click, a key) may end the wait early.
        SDL_WaitEventTimeout(nullptr, ms);
    }
}

}  // namespace engine
