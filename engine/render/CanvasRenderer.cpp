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

// The pixels SDL's triangles fill for a rect: both edges fall to whole pixels.
SDL_FRect PixelRect(float x0, float y0, float x1, float y1) {
    const float l = std::trunc(x0), t = std::trunc(y0), r = std::trunc(x1), b = std::trunc(y1);
    return {l, t, r - l, b - t};
}

// Texels [first, first + count) between texture coordinates a < b of a texture `size` wide.
bool TexelSpan(float a, float b, int size, int& first, int& count) {
    const float lo = a * static_cast<float>(size), hi = b * static_cast<float>(size);
    const float rlo = std::round(lo), rhi = std::round(hi);
    if (std::fabs(lo - rlo) > 0.02f || std::fabs(hi - rhi) > 0.02f || rhi <= rlo) return false;
    if (rlo < 0 || rhi > static_cast<float>(size)) return false;
    first = static_cast<int>(rlo);
    count = static_cast<int>(rhi - rlo);
    return true;
}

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
    if (c.Handle &&
        (c.Source.expired() || c.Width != texture->Width() || c.Height != texture->Height())) {
        // A texture that was resized (or a new one at a freed address) gets a fresh handle.
        SDL_DestroyTexture(c.Handle);
        c.Handle = nullptr;
    }
    if (!c.Handle) {
        c.Handle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture->Width(), texture->Height());
        if (!c.Handle) {
            Log::Error("Cannot create a texture for '", texture->Name(), "' (", texture->Width(),
                       "x", texture->Height(), "): ", SDL_GetError());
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
    _clipApplied = false;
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
    for (size_t i = 0; i < object->ChildCount(); ++i)
        DrawTree(object->GetChild(i), alpha, clip, false);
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
            Append(run.Source, clip, mesh, alpha, run.FirstIndex, run.IndexCount, RectBlits::Never);
        }
    } else {
        Append(graphic->MainTexture(), clip, mesh, alpha, 0,
               static_cast<uint32_t>(mesh.Indices.size()), RectBlits::Allowed);
    }
}

void CanvasRenderer::Append(const std::shared_ptr<Texture>& texture, const Clip& clip,
                            const Mesh& mesh, float alpha, uint32_t firstIndex, uint32_t indexCount,
                            RectBlits blits) {
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    if (tex.get() != _batchTexture ||
        !SameClip(clip.Active, clip.Area, _batchClip.Active, _batchClip.Area)) {
        Flush();
        _batchTexture = tex.get();
        // Plain colour needs no texture: SDL fills such triangles far faster than it stretches
        // a white texture over them.
        _batchHandle = tex == Texture::White() ? nullptr : Upload(tex);
        _batchClip = clip;
        _clipApplied = false;
        _batchWidth = tex->Width();
        _batchHeight = tex->Height();
    }
    if (!_batchHandle && _batchTexture != Texture::White().get()) return;
    const size_t end = std::min<size_t>(mesh.Indices.size(), size_t{firstIndex} + indexCount);
    uint32_t hi = 0;
    for (size_t i = firstIndex; i < end; ++i) hi = std::max(hi, mesh.Indices[i]);
    if (firstIndex >= end || hi >= mesh.Vertices.size()) return;
    _remap.assign(mesh.Vertices.size(), -1);
    for (size_t i = firstIndex; i + 3 <= end;) {
        if (_rectFastPath && blits == RectBlits::Allowed && i + 6 <= end &&
            DrawAsRect(mesh, static_cast<uint32_t>(i), alpha)) {
            i += 6;
            continue;
        }
        // Into the geometry batch, each vertex copied once however many triangles use it.
        for (size_t k = i; k < i + 3; ++k) {
            const uint32_t v = mesh.Indices[k];
            if (_remap[v] < 0) {
                const UIVertex& src = mesh.Vertices[v];
                _remap[v] = static_cast<int>(_vertices.size());
                _vertices.push_back({_screen[v].x, _screen[v].y, To8(src.Tint.r), To8(src.Tint.g),
                                     To8(src.Tint.b), To8(src.Tint.a * alpha), src.UV.x, src.UV.y});
            }
            _indices.push_back(_remap[v]);
        }
        ++_stats.Triangles;
        i += 3;
    }
}

bool CanvasRenderer::DrawAsRect(const Mesh& mesh, uint32_t first, float alpha) {
    // Plain colour stays geometry: SDL fills untextured triangles faster than it blends rects.
    if (!_batchHandle) return false;
    // Quads are built lower-left, upper-left, upper-right, lower-right as two triangles.
    const uint32_t* ix = &mesh.Indices[first];
    const uint32_t b = ix[0];
    if (ix[1] != b + 1 || ix[2] != b + 2 || ix[3] != b + 2 || ix[4] != b + 3 || ix[5] != b)
        return false;
    const UIVertex* v = &mesh.Vertices[b];
    const Vector2* p = &_screen[b];
    // One colour for the whole quad (a gradient needs the per-vertex colours of geometry).
    const uint8_t cr = To8(v[0].Tint.r), cg = To8(v[0].Tint.g), cb = To8(v[0].Tint.b);
    const uint8_t ca = To8(v[0].Tint.a * alpha);
    for (int k = 1; k < 4; ++k) {
        if (To8(v[k].Tint.r) != cr || To8(v[k].Tint.g) != cg || To8(v[k].Tint.b) != cb ||
            To8(v[k].Tint.a * alpha) != ca)
            return false;
    }
    if (ca == 0) return true;  // draws nothing either way
    // Axis-aligned on screen: every corner is at the rect's left or right and top or bottom,
    // each of the four once (scaled, mirrored or turned by quarter turns, but not rotated).
    constexpr float EPS = 0.01f;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, p[k].x), x1 = std::max(x1, p[k].x);
        y0 = std::min(y0, p[k].y), y1 = std::max(y1, p[k].y);
    }
    if (x1 - x0 < EPS || y1 - y0 < EPS) return false;
    int seen = 0;
    float u[2] = {}, w[2] = {};  // u at the left and right, v at the top and bottom
    for (int k = 0; k < 4; ++k) {
        const bool left = std::fabs(p[k].x - x0) < EPS, top = std::fabs(p[k].y - y0) < EPS;
        if (!left && std::fabs(p[k].x - x1) >= EPS) return false;
        if (!top && std::fabs(p[k].y - y1) >= EPS) return false;
        const int corner = (left ? 0 : 1) | (top ? 0 : 2);
        if (seen & (1 << corner)) return false;
        seen |= 1 << corner;
        // The texture rect must follow the screen rect: u by column, v by row, same for both
        // corners.
        const int column = left ? 0 : 1, row = top ? 0 : 1;
        if (k > 0 && (seen & (1 << (corner ^ 2))) && std::fabs(u[column] - v[k].UV.x) > 1e-6f)
            return false;
        if (k > 0 && (seen & (1 << (corner ^ 1))) && std::fabs(w[row] - v[k].UV.y) > 1e-6f)
            return false;
        u[column] = v[k].UV.x;
        w[row] = v[k].UV.y;
    }
    const SDL_FRect dst = PixelRect(x0, y0, x1, y1);
    if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel
    // Whole texels only, not mirrored: anything else is left to geometry.
    SDL_Rect src;
    if (!TexelSpan(u[0], u[1], _batchWidth, src.x, src.w) ||
        !TexelSpan(w[0], w[1], _batchHeight, src.y, src.h))
        return false;
    EmitGeometry();  // what came before stays below
    ApplyClip();
    SDL_SetTextureColorMod(_batchHandle, cr, cg, cb);
    SDL_SetTextureAlphaMod(_batchHandle, ca);
    SDL_RenderCopyF(_renderer, _batchHandle, &src, &dst);
    ++_stats.Rects;
    return true;
}

void CanvasRenderer::ApplyClip() {
    if (_clipApplied) return;
    _clipApplied = true;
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
}

void CanvasRenderer::EmitGeometry() {
    if (_indices.empty()) return;
    ApplyClip();
    // Rect copies tint through the texture; geometry tints by its vertices alone.
    if (_batchHandle) {
        SDL_SetTextureColorMod(_batchHandle, 255, 255, 255);
        SDL_SetTextureAlphaMod(_batchHandle, 255);
    }
    SDL_RenderGeometry(
        _renderer, _batchHandle, reinterpret_cast<const SDL_Vertex*>(_vertices.data()),
        static_cast<int>(_vertices.size()), _indices.data(), static_cast<int>(_indices.size()));
    ++_stats.Batches;
    _vertices.clear();
    _indices.clear();
}

void CanvasRenderer::Flush() {
    if (!_batchHandle && _batchTexture != Texture::White().get()) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    EmitGeometry();
}

}  // namespace engine
