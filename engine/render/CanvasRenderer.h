#pragma once
// Draws every live canvas onto an SDL renderer. The graphics are gathered from the canvases in
// their order (alpha from canvas groups, clips from rect masks), then put on the target by three
// parts: the presenter decides what is drawn again (the whole target, or only the rects that
// changed on a target that keeps its pixels), the batcher turns graphics into SDL draw calls,
// and the texture cache keeps SDL's copies of the pictures and lets go of hidden ones.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Texture.h"
#include "engine/render/Batcher.h"
#include "engine/render/Presenter.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;

namespace engine {

class GameObject;

class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the target to `background` and draws all canvases, in their order; with partial
    // redraw on, only the rects that changed since the last frame (the whole target the first
    // time, after ForceFullRedraw, and when the target's size changed).
    void DrawFrame(Color background);
    void SetPartialRedraw(bool on) { _presenter.SetPartialRedraw(on); }
    bool PartialRedraw() const { return _presenter.PartialRedraw(); }
    // The next frame is drawn whole (the target lost its pixels, or they were drawn over).
    void ForceFullRedraw() { _presenter.ForceFullRedraw(); }
    // What the last frame drew again: the whole target, some rects, or nothing at all.
    const std::vector<ScreenRect>& LastDrawnRects() const { return _presenter.LastDrawnRects(); }
    const DrawStats& LastStats() const { return _stats; }
    SDL_Renderer* Target() const { return _renderer; }
    int CachedTextureCount() const { return _textures.Count(); }
    // Counts the copies of pictures (whole or stretched) let go so far.
    uint64_t CopiesLetGo() const { return _textures.CopiesLetGo(); }
    // Off: every quad goes through SDL_RenderGeometry (to compare the two ways of drawing).
    void SetRectFastPath(bool on) { _batcher.SetRectFastPath(on); }
    bool RectFastPath() const { return _batcher.RectFastPath(); }
    // Off: a stretched copy is stretched again by SDL every time (to compare the two ways).
    void SetKeepStretchedCopies(bool on) { _batcher.SetKeepStretchedCopies(on); }
    // How long a stretched size must be drawn before it is kept (30 ms; tests use 0).
    void SetSteadyMilliseconds(uint64_t ms) { _textures.SetSteadyMilliseconds(ms); }
    // How long a picture no image shows any more (its panel hidden, Texture::Hidden) keeps its
    // copies once the hidden pictures' copies outgrow their allowance (1 s; tests 0).
    void SetLetGoMilliseconds(uint64_t ms) { _textures.SetLetGoMilliseconds(ms); }
    int StretchedCopyCount() const { return _textures.StretchedCount(); }
    // The copies of pictures, for the policy of how long hidden ones are kept.
    TextureCache& Textures() { return _textures; }

private:
    void DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot);

    SDL_Renderer* _renderer;
    // Pictures of a board being dealt are decoded ahead while a renderer draws.
    Texture::RendererPresence _presence;
    Presenter _presenter;
    TextureCache _textures;
    Batcher _batcher;
    DrawStats _stats;
    std::vector<DrawItem> _items;
};

}  // namespace engine
