/*
 * Keeps an SDL surface, a software renderer that draws into it, and a FrameDrawer on top, and
 * replaces all three together when the size changes. Drawing comes either from the engine's draw
 * phase through a hook or from direct calls, and both first bring a screen-sized target to the
 * current screen size. Reading pixels, copying and saving work straight on the surface's memory,
 * so they show whatever was drawn last.
 */
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/image/PngWriter.h"

namespace engine {

SoftwareTarget::SoftwareTarget() : _followScreen(true) {
    Create(Screen::Width(), Screen::Height());
}

SoftwareTarget::SoftwareTarget(int width, int height) { Create(width, height); }

SoftwareTarget::~SoftwareTarget() {
    Detach();
    Release();
}

void SoftwareTarget::Create(int width, int height) {
    // The counters and background carry over to the new drawer; the old one goes with its renderer.
    FrameDrawer* keep = _drawer ? new FrameDrawer(nullptr) : nullptr;
    std::unique_ptr<FrameDrawer> previous(keep);
    if (keep) keep->CarryCountsFrom(*_drawer);
    Release();
    _width = std::max(1, width);
    _height = std::max(1, height);
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Release left both pointers null, so this one test catches a failed surface as well as a
    // failed renderer.
    if (!_renderer) {
        Log::Error("Cannot create a ", _width, "x", _height,
                   " software render target: ", SDL_GetError());
        Release();
        return;
    }
    _drawer = std::make_unique<FrameDrawer>(_renderer);
    // The image keeps its pixels: a frame draws again only what changed.
    _drawer->Renderer().SetPartialRedraw(true);
    if (previous) _drawer->CarryCountsFrom(*previous);
}

void SoftwareTarget::Release() {
    _drawer.reset();  // its textures belong to the renderer
    // The renderer draws into the surface's memory, so it goes before the surface.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

void SoftwareTarget::FollowScreen() {
    // A new size replaces the drawer, so a reference taken from Drawer() does not outlive this
    // call.
    if (_followScreen && (Screen::Width() != _width || Screen::Height() != _height))
        Create(Screen::Width(), Screen::Height());
}

void SoftwareTarget::Attach(Engine& engine) {
    Detach();
    _engine = &engine;
    _hook = engine.ConnectHook(FramePhase::Draw, [this] {
        if (_engine) DrawIfChanged(_engine->GetScene());
    });
}

void SoftwareTarget::Detach() {
    // The hook's lambda holds a bare `this`, so the destructor must come through here too.
    _hook.Reset();
    _engine = nullptr;
}

bool SoftwareTarget::DrawIfChanged(const Scene& scene) {
    FollowScreen();
    return _drawer && _drawer->DrawIfChanged(scene);
}

void SoftwareTarget::DrawNow(const Scene& scene) {
    FollowScreen();
    if (_drawer) _drawer->DrawNow(scene);
}

Color SoftwareTarget::PixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    // Rows are pitch bytes apart and a pixel is 4 bytes: with a pitch of 16, pixel (2, 1) starts
    // at byte 16 + 8 = 24.
    const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> SoftwareTarget::Snapshot() const {
    auto image = std::make_shared<Texture>(_width, _height, "capture");
    if (!_surface) return image;
    auto& px = image->MutablePixels();
    for (int y = 0; y < _height; ++y) {
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        // Copied row by row, since the texture's rows are packed while the surface's may be
        // padded.
        std::copy_n(row, _width * 4, &px[static_cast<size_t>(y) * _width * 4]);
    }
    return image;
}

bool SoftwareTarget::SavePng(const std::string& path) const {
    if (!_surface) {
        Log::Error("Cannot write ", path, ": no render target");
        return false;
    }
    return PngWriter::Write(_surface->pixels, _width, _height, _surface->pitch, path);
}

bool SoftwareTarget::CaptureScene(const Scene& scene, const std::string& path) {
    SoftwareTarget target;
    if (!target.IsValid()) return false;
    target.DrawNow(scene);
    return target.SavePng(path);
}

}  // namespace engine
