#include "engine/render/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool SameClip(bool a, const Rect& ra, bool b, const Rect& rb) { return a == b && (!a || ra == rb); }

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
    static_assert(offsetof(Vertex, R) == offsetof(SDL_Vertex, color));
    static_assert(offsetof(Vertex, U) == offsetof(SDL_Vertex, tex_coord));
}

CanvasRenderer::~CanvasRenderer() {
    for (auto& [key, cached] : _textures) {
        if (cached.Handle) SDL_DestroyTexture(cached.Handle);
    }
}

SDL_Texture* CanvasRenderer::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    Cached& c = _textures[texture.get()];
    if (c.Handle && (c.Source.expired() || c.Width != texture->Width() || c.Height != texture->Height())) {
        // A texture that was resized (or a new one at a freed address) gets a fresh handle.
        SDL_DestroyTexture(c.Handle);
        c.Handle = nullptr;
    }
    if (!c.Handle) {
        c.Handle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture->Width(), texture->Height());
        if (!c.Handle) {
            Log::Error("Cannot create a texture for '", texture->Name(), "' (", texture->Width(), "x",
                       texture->Height(), "): ", SDL_GetError());
            _textures.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.Handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(c.Handle, SDL_ScaleModeLinear);
        c.Source = texture;
        c.Width = texture->Width();
        c.Height = texture->Height();
        c.Version = 0;
    }
    if (c.Version != texture->Version()) {
        SDL_UpdateTexture(c.Handle, nullptr, texture->Pixels().data(), texture->Width() * 4);
        c.Version = texture->Version();
        ++_stats.Uploads;
    }
    return c.Handle;
}

void CanvasRenderer::DropDeadTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Source.expired()) {
            if (it->second.Handle) SDL_DestroyTexture(it->second.Handle);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CanvasRenderer::DrawFrame(Color background) {
    _stats = {};
    DropDeadTextures();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _screenHeight = h;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, To8(background.r), To8(background.g), To8(background.b),
                           To8(background.a));
    SDL_RenderClear(_renderer);
    // Untextured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _batchTexture = nullptr;
    _batchHandle = nullptr;
    _batchClip = {};
    for (Canvas* canvas : Canvas::All()) {
        GameObject* go = canvas->GetGameObject();
        if (!go || !go->ActiveInHierarchy() || !canvas->IsEnabled()) continue;
        Clip clip;
        clip.Active = RectMask2D::ClipRectFor(go->GetParent(), clip.Area);
        const float alpha = go->GetParent() ? CanvasGroup::EffectiveAlpha(go->GetParent()) : 1.0f;
        DrawTree(go, alpha, clip, true);
    }
    for (const Item& item : _items) DrawGraphic(item.Target, item.Alpha, item.Area);
    _items.clear();
    Flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void CanvasRenderer::DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot) {
    if (!object->ActiveInHierarchy()) return;
    // A nested canvas draws in its own turn.
    if (!isRoot && object->GetComponent<Canvas>()) return;
    for (auto* group : object->GetComponents<CanvasGroup>()) {
        if (group->IsEnabled()) alpha *= group->GetAlpha();
    }
    if (alpha <= 0) return;
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->IsEnabled()) {
        if (auto* rt = dynamic_cast<RectTransform*>(object->GetTransform())) {
            const Rect r = rt->WorldRect();
            clip.Area = clip.Active ? Intersect(clip.Area, r) : r;
            clip.Active = true;
        }
    }
    if (clip.Active && (clip.Area.width <= 0 || clip.Area.height <= 0)) return;
    for (auto* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->IsEnabled()) continue;
        // Meshes are built while gathering, so every glyph they add to the atlas is there
        // before the atlas is uploaded.
        if (auto* text = dynamic_cast<Text*>(graphic)) text->SyncPixelScale();
        if (graphic->GetMesh().Indices.empty()) continue;
        _items.push_back({graphic, alpha, clip});
    }
    for (size_t i = 0; i < object->ChildCount(); ++i) DrawTree(object->GetChild(i), alpha, clip, false);
}

void CanvasRenderer::DrawGraphic(Graphic* graphic, float alpha, const Clip& clip) {
    auto* text = dynamic_cast<Text*>(graphic);
    const Mesh& mesh = graphic->GetMesh();
    ++_stats.Graphics;
    // Local space to screen pixels, once per graphic.
    const Transform* t = graphic->GetTransform();
    const Matrix4x4 m = t ? t->LocalToWorldMatrix() : Matrix4x4::Identity();
    _screen.resize(mesh.Vertices.size());
    const float h = static_cast<float>(_screenHeight);
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Vector3 p = m.MultiplyPoint(mesh.Vertices[i].Position);
        _screen[i] = {p.x, h - p.y};
    }
    if (text) {
        for (const TextRun& run : text->TextureRuns()) {
            Append(run.Source, clip, mesh, alpha, run.FirstIndex, run.IndexCount);
        }
    } else {
        Append(graphic->MainTexture(), clip, mesh, alpha, 0, static_cast<uint32_t>(mesh.Indices.size()));
    }
}

void CanvasRenderer::Append(const std::shared_ptr<Texture>& texture, const Clip& clip,
                            const Mesh& mesh, float alpha, uint32_t firstIndex, uint32_t indexCount) {
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    if (tex.get() != _batchTexture || !SameClip(clip.Active, clip.Area, _batchClip.Active, _batchClip.Area)) {
        Flush();
        _batchTexture = tex.get();
        // Plain colour needs no texture: SDL fills such triangles far faster than it stretches
        // a white texture over them.
        _batchHandle = tex == Texture::White() ? nullptr : Upload(tex);
        _batchClip = clip;
    }
    if (!_batchHandle && _batchTexture != Texture::White().get()) return;
    const size_t end = std::min<size_t>(mesh.Indices.size(), size_t{firstIndex} + indexCount);
    // The vertices the indices use are copied; the indices are moved into the batch.
    const int base = static_cast<int>(_vertices.size());
    uint32_t lo = UINT32_MAX, hi = 0;
    for (size_t i = firstIndex; i < end; ++i) {
        lo = std::min(lo, mesh.Indices[i]);
        hi = std::max(hi, mesh.Indices[i]);
    }
    if (lo > hi || hi >= mesh.Vertices.size()) return;
    for (uint32_t v = lo; v <= hi; ++v) {
        const UIVertex& src = mesh.Vertices[v];
        _vertices.push_back({_screen[v].x, _screen[v].y, To8(src.Tint.r), To8(src.Tint.g), To8(src.Tint.b),
                             To8(src.Tint.a * alpha), src.UV.x, src.UV.y});
    }
    for (size_t i = firstIndex; i < end; ++i) _indices.push_back(base + static_cast<int>(mesh.Indices[i] - lo));
    _stats.Triangles += static_cast<int>((end - firstIndex) / 3);
}

void CanvasRenderer::Flush() {
    if (_indices.empty() || (!_batchHandle && _batchTexture != Texture::White().get())) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    if (_batchClip.Active) {
        const Rect& a = _batchClip.Area;
        SDL_Rect r;
        r.x = static_cast<int>(std::floor(a.xMin()));
        r.y = static_cast<int>(std::floor(_screenHeight - a.yMax()));
        r.w = static_cast<int>(std::ceil(a.xMax())) - r.x;
        r.h = static_cast<int>(std::ceil(_screenHeight - a.yMin())) - r.y;
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    SDL_RenderGeometry(_renderer, _batchHandle, reinterpret_cast<const SDL_Vertex*>(_vertices.data()),
                       static_cast<int>(_vertices.size()), _indices.data(), static_cast<int>(_indices.size()));
    ++_stats.Batches;
    _vertices.clear();
    _indices.clear();
}

}  // namespace engine
