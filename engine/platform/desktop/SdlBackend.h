#pragma once
// The desktop back end: an SDL window (resizable, portrait, high-DPI aware), the GPU renderer
// or, without one, the software renderer; mouse, touch and keys into Input; window close into
// quit; minimising, hiding and the platform's pause into the background (a window that only
// loses the focus stays in the foreground); frame pacing that sleeps until the next deadline.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameDrawer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

enum class RendererChoice {
    Auto,         // the GPU when the machine has one, else software
    Accelerated,  // the GPU renderer, falling back to software if it cannot start
    Software,     // SDL's software renderer, without loading any GL driver
};

struct WindowOptions {
    std::string Title;  // the app names its window
    std::string AppId;  // the window's class (X11) and app id (Wayland); empty: SDL's default
    int Width = 540;
    int Height = 960;
    RendererChoice Renderer = RendererChoice::Auto;
    bool Visible = true;
};

class SdlBackend : public Backend {
public:
    // Opens the window; nullptr (and one log line saying why) when it cannot.
    static std::unique_ptr<SdlBackend> Open(const WindowOptions& options = {});
    ~SdlBackend() override;

    void Attach(Engine& engine) override;
    double RealTime() override;
    double NextFrameDelta() override;
    void PollEvents() override;
    void Present() override;
    void WaitForNextFrame(double latest = std::numeric_limits<double>::infinity()) override;
    bool IsHeadless() const override { return false; }
    std::string Name() const override;

    // Writes the next frame shown to a PNG (the frame is drawn even if nothing changed).
    void CaptureNextFrame(const std::string& path);
    bool CaptureScreen(const std::string& path) override {
        CaptureNextFrame(path);
        return true;
    }
    // Reads back what the window shows now and writes it to a PNG.
    bool CaptureWindow(const std::string& path);
    bool IsSoftware() const { return _software; }
    // F11: the window fills the desktop, or goes back to its own size; the layout follows.
    void ToggleFullscreen();
    bool IsFullscreen() const;
    FrameDrawer& Drawer() { return *_drawer; }
    SDL_Window* Window() const { return _window; }

private:
    // Gives the memory freed since pictures were let go or decoded back to the system.
    void GiveBackFreedMemory();
    SdlBackend() = default;
    bool Create(const WindowOptions& options);
    void Handle(const SDL_Event& e);
    void UpdateScreenSize();
    // Window coordinates (or a finger's, 0..1 across the window) to screen pixels.
    Vector2 ToScreen(float windowX, float windowY) const;
    Vector2 FingerToScreen(float x, float y) const;
    double FrameInterval() const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<FrameDrawer> _drawer;
    bool _software = false;
    std::string _rendererName;
    uint64_t _start = 0;
    double _lastFrame = 0;
    double _frameStart = 0;
    // The count of copies let go and pictures read when the freed memory was last given back.
    uint64_t _freedWhenTrimmed = 0;
    bool _resumeClock = false;
    bool _minimised = false;
    std::string _capturePath;
    std::unordered_set<int64_t> _fingers;
    std::optional<int64_t> _pointerFinger;  // the finger that moves the pointer
    Engine::HookId _drawHook = 0;
};

}  // namespace engine
