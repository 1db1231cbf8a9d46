#pragma once
// An image in memory the canvases are drawn into with SDL's software renderer: no window and
// no video driver needed. Headless runs take screenshots with it; tests read its pixels.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameDrawer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SoftwareTarget {
public:
    // An image of the screen's size (it follows Screen when that changes).
    SoftwareTarget();
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool IsValid() const { return _drawer != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Draws each frame that changed, in the engine's draw phase, until detached.
    void Attach(Engine& engine);
    void Detach();
    // Draws now if anything changed; true when it drew.
    bool DrawIfChanged(const Scene& scene);
    void DrawNow(const Scene& scene);
    FrameDrawer& Drawer() { return *_drawer; }

    // The pixel at (x, y), y counted from the top row.
    Color PixelAt(int x, int y) const;
    // A copy of the image.
    std::shared_ptr<Texture> Snapshot() const;
    bool SavePng(const std::string& path) const;

    // Draws the current scene at the screen's size and writes it to a PNG.
    static bool CaptureScene(const Scene& scene, const std::string& path);

private:
    void Create(int width, int height);
    void Release();
    void FollowScreen();

    bool _followScreen = false;
    int _width = 0, _height = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<FrameDrawer> _drawer;
    Engine* _engine = nullptr;
    Connection _hook;
};

}  // namespace engine
