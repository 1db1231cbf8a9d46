#pragma once
// Draws a frame only when something visible may have changed: the scene's change stamp, the
// screen size or an explicit invalidation. An idle frame costs a comparison and nothing else.

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/CanvasRenderer.h"

struct SDL_Renderer;

namespace engine {

class FrameDrawer {
public:
    explicit FrameDrawer(SDL_Renderer* renderer);

    // Draws when the scene changed since the last frame drawn; true when it drew.
    bool DrawIfChanged(const Scene& scene);
    // Draws whatever happened.
    void DrawNow(const Scene& scene);
    // The next DrawIfChanged draws (the window was exposed, the target was replaced).
    void Invalidate() {
        _invalid = true;
        _renderer.ForceFullRedraw();
    }

    uint64_t FramesDrawn() const { return _drawn; }
    uint64_t FramesSkipped() const { return _skipped; }
    bool DrewLastFrame() const { return _drewLast; }
    // Counters survive a replaced target.
    void CarryCountsFrom(const FrameDrawer& other);

    Color Background = Color::FromHex(0x000000);
    CanvasRenderer& Renderer() { return _renderer; }

private:
    CanvasRenderer _renderer;
    uint64_t _stamp = 0;
    int _width = -1, _height = -1;
    bool _invalid = true;
    bool _drewLast = false;
    uint64_t _drawn = 0;
    uint64_t _skipped = 0;
};

}  // namespace engine
