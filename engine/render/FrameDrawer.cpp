/*
 * Gates the canvas renderer: DrawNow records the stamp and screen size it drew with, and
 * DrawIfChanged skips while both match and no invalidation is pending.
 */
#include "engine/render/FrameDrawer.h"

#include "engine/core/Screen.h"

namespace engine {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer) : _renderer(renderer) {}

bool FrameDrawer::DrawIfChanged(const Scene& scene) {
    // _invalid starts true, so the first call draws whatever the stamp is.
    if (!_invalid && scene.ChangeStamp() == _stamp && Screen::Width() == _width &&
        Screen::Height() == _height) {
        ++_skipped;
        _drewLast = false;
        return false;
    }
    DrawNow(scene);
    return true;
}

void FrameDrawer::DrawNow(const Scene& scene) {
    _renderer.DrawFrame(Background);
    // Read after drawing: meshes rebuilt while drawing are already on screen.
    _stamp = scene.ChangeStamp();
    _width = Screen::Width();
    _height = Screen::Height();
    _invalid = false;
    _drewLast = true;
    ++_drawn;
}

// Stamp, size and _invalid are not copied, so a new drawer still draws its first frame.
void FrameDrawer::CarryCountsFrom(const FrameDrawer& other) {
    _drawn = other._drawn;
    _skipped = other._skipped;
    Background = other.Background;
}

}  // namespace engine
