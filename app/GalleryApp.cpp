/*
 * Shows the widget gallery on one of two back ends and returns an exit code. Both paths create the
 * engine first and then build the gallery. They differ in how a screenshot is made: the headless
 * one draws the scene in software after its frames, the window one captures its last frame.
 */
#include "app/GalleryApp.h"

#include <algorithm>

#include "app/AppName.h"
#include "app/scene/Gallery.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/desktop/SdlBackend.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/SoftwareTarget.h"

namespace app {
namespace {

// Frames run before a screenshot, so the moving parts are somewhere in their course.
constexpr uint64_t SETTLE_FRAMES = 45;

int RunHeadless(const GalleryOptions& o) {
    engine::Screen::SetSize(o.Width, o.Height);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    BuildGallery();
    // An explicit frame count wins over both defaults.
    const uint64_t frames = o.Frames.value_or(o.Screenshot.empty() ? 60 : SETTLE_FRAMES);
    engine.Run(frames);
    if (o.Screenshot.empty()) return 0;
    if (!engine::SoftwareTarget::CaptureScene(engine.GetScene(), o.Screenshot)) return 1;
    engine::Log::Info("Gallery screenshot written to ", o.Screenshot);
    return 0;
}

int RunWindow(const GalleryOptions& o) {
    engine::WindowOptions w;
    w.Title = std::string(GAME_TITLE) + " — widget gallery";
    w.Width = o.Width;
    w.Height = o.Height;
    w.Renderer = o.Renderer;
    auto backend = engine::SdlBackend::Open(w);
    if (!backend) return 1;
    // The engine takes over the back end, so this plain pointer is kept for the capture call and
    // is valid only while the engine lives.
    engine::SdlBackend* sdl = backend.get();
    engine::Engine engine(std::move(backend));
    engine::Log::Info("Gallery window: ", sdl->Name());
    BuildGallery();
    if (o.Screenshot.empty()) return engine.Run(o.Frames);
    // At least one frame must run, since the capture is tied to the last one: a count of 0 becomes
    // 1.
    const uint64_t frames = std::max<uint64_t>(1, o.Frames.value_or(SETTLE_FRAMES));
    for (uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
        // The last frame is read back from the window before it is shown.
        if (i + 1 == frames) sdl->CaptureNextFrame(o.Screenshot);
        engine.RunFrame();
        // No wait follows the last frame, as nothing comes after it.
        if (i + 1 < frames) engine.GetBackend().WaitForNextFrame();
    }
    engine.Shutdown();
    engine::Log::Info("Gallery screenshot written to ", o.Screenshot);
    return 0;
}

}  // namespace

int RunGallery(const GalleryOptions& options) {
    return options.Headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace app
