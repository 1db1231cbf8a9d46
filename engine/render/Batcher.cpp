#include "engine/render/Batcher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool SameClip(const Clip& a, const Clip& b) {
    return a.Active == b.Active && (!a.Active || a.Area == b.Area);
}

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

// Quads are built lower-left, upper-left, upper-right, lower-right as two triangles.
bool IsQuad(const uint32_t* ix) {
    const uint32_t b = ix[0];
    return ix[1] == b + 1 && ix[2] == b + 2 && ix[3] == b + 2 && ix[4] == b + 3 && ix[5] == b;
}

// Every corner of the quad at `p` is at the rect's left or right and top or bottom, each of the
// four once (scaled, mirrored or turned by quarter turns, but not rotated), and its texture rect
// follows the screen rect: u by column, v by row, the same for both corners.
bool AxisAligned(const Vector2* p, const UIVertex* v, float x0, float y0, float x1, float y1,
                 float u[2], float w[2]) {
    constexpr float EPS = 0.01f;
    int seen = 0;
    for (int k = 0; k < 4; ++k) {
        const bool left = std::fabs(p[k].x - x0) < EPS, top = std::fabs(p[k].y - y0) < EPS;
        if (!left && std::fabs(p[k].x - x1) >= EPS) return false;
        if (!top && std::fabs(p[k].y - y1) >= EPS) return false;
        const int corner = (left ? 0 : 1) | (top ? 0 : 2);
        if (seen & (1 << corner)) return false;
        seen |= 1 << corner;
        const int column = left ? 0 : 1, row = top ? 0 : 1;
        if (k > 0 && (seen & (1 << (corner ^ 2))) && std::fabs(u[column] - v[k].UV.x) > 1e-6f)
            return false;
        if (k > 0 && (seen & (1 << (corner ^ 1))) && std::fabs(w[row] - v[k].UV.y) > 1e-6f)
            return false;
        u[column] = v[k].UV.x;
        w[row] = v[k].UV.y;
    }
    return true;
}

}  // namespace

Clip Clip::Within(const Rect& r) const {
    if (!Active) return {true, r};
    const float x0 = std::max(Area.xMin(), r.xMin()), y0 = std::max(Area.yMin(), r.yMin());
    const float x1 = std::min(Area.xMax(), r.xMax()), y1 = std::min(Area.yMax(), r.yMax());
    return {true, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

Batcher::Batcher(SDL_Renderer* renderer, TextureCache& textures)
    : _renderer(renderer), _textures(textures) {
    static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
    static_assert(offsetof(Vertex, R) == offsetof(SDL_Vertex, color));
    static_assert(offsetof(Vertex, U) == offsetof(SDL_Vertex, tex_coord));
}

void Batcher::Begin(int width, int height, DrawStats& stats) {
    _screenWidth = width;
    _screenHeight = height;
    _stats = &stats;
    _batchTexture = nullptr;
    _batchHandle = nullptr;
    _batchClip = {};
    _clipApplied = false;
    _vertices.clear();
    _indices.clear();
}

void Batcher::Draw(Graphic* graphic, float alpha, const Clip& clip, RectBlits blits) {
    Text* text = detail::ComponentAs<Text>(graphic);
    const Mesh& mesh = graphic->GetMesh();
    ++_stats->Graphics;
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
               static_cast<uint32_t>(mesh.Indices.size()), blits);
    }
}

void Batcher::StartBatch(const std::shared_ptr<Texture>& tex, const Clip& clip) {
    Flush();
    _batchTexture = tex.get();
    // Plain colour needs no texture: SDL fills such triangles far faster than it stretches a
    // white texture over them.
    _batchHandle = tex == Texture::White() ? nullptr : _textures.Upload(tex, _stats->Uploads);
    _batchClip = clip;
    _clipApplied = false;
    _batchWidth = tex->Width();
    // Texture coordinates are given in UVHeight() rows, a glyph page's full height while it holds
    // fewer: the texels keep their places, v is scaled to the rows there are.
    _batchHeight = tex->UVHeight();
    _batchVScale = tex->Height() > 0
                       ? static_cast<float>(tex->UVHeight()) / static_cast<float>(tex->Height())
                       : 1.0f;
}

void Batcher::Append(const std::shared_ptr<Texture>& texture, const Clip& clip, const Mesh& mesh,
                     float alpha, uint32_t firstIndex, uint32_t indexCount, RectBlits blits) {
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    if (tex.get() != _batchTexture || !SameClip(clip, _batchClip)) StartBatch(tex, clip);
    if (!_batchHandle && _batchTexture != Texture::White().get()) return;
    const size_t end = std::min<size_t>(mesh.Indices.size(), size_t{firstIndex} + indexCount);
    uint32_t hi = 0;
    for (size_t i = firstIndex; i < end; ++i) hi = std::max(hi, mesh.Indices[i]);
    if (firstIndex >= end || hi >= mesh.Vertices.size()) return;
    _remap.assign(mesh.Vertices.size(), -1);
    for (size_t i = firstIndex; i + 3 <= end;) {
        if (_rectFastPath && blits != RectBlits::Never && i + 6 <= end &&
            DrawAsRect(mesh, static_cast<uint32_t>(i), alpha, blits)) {
            i += 6;
            continue;
        }
        AppendTriangle(mesh, i, alpha);
        i += 3;
    }
}

void Batcher::AppendTriangle(const Mesh& mesh, size_t first, float alpha) {
    // A triangle clear at its three corners blends to nothing, yet SDL would blend it all the
    // same, through a scratch image of its bounds (a clear panel over the screen: a frame-sized
    // block and its pixels on every frame drawn whole).
    const uint32_t* ix = &mesh.Indices[first];
    if (To8(mesh.Vertices[ix[0]].Tint.a * alpha) == 0 &&
        To8(mesh.Vertices[ix[1]].Tint.a * alpha) == 0 &&
        To8(mesh.Vertices[ix[2]].Tint.a * alpha) == 0) {
        return;
    }
    // Into the geometry batch, each vertex copied once however many triangles use it.
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t v = ix[k];
        if (_remap[v] < 0) {
            const UIVertex& src = mesh.Vertices[v];
            _remap[v] = static_cast<int>(_vertices.size());
            _vertices.push_back({_screen[v].x, _screen[v].y, To8(src.Tint.r), To8(src.Tint.g),
                                 To8(src.Tint.b), To8(src.Tint.a * alpha), src.UV.x,
                                 src.UV.y * _batchVScale});
        }
        _indices.push_back(_remap[v]);
    }
    ++_stats->Triangles;
}

Batcher::QuadIs Batcher::ReadQuad(const Mesh& mesh, uint32_t first, float alpha, Quad& quad) const {
    const uint32_t* ix = &mesh.Indices[first];
    if (!IsQuad(ix)) return QuadIs::NoRect;
    const UIVertex* v = &mesh.Vertices[ix[0]];
    const Vector2* p = &_screen[ix[0]];
    // One colour for the whole quad (a gradient needs the per-vertex colours of geometry).
    quad.R = To8(v[0].Tint.r), quad.G = To8(v[0].Tint.g), quad.B = To8(v[0].Tint.b);
    quad.A = To8(v[0].Tint.a * alpha);
    for (int k = 1; k < 4; ++k) {
        if (To8(v[k].Tint.r) != quad.R || To8(v[k].Tint.g) != quad.G ||
            To8(v[k].Tint.b) != quad.B || To8(v[k].Tint.a * alpha) != quad.A)
            return QuadIs::NoRect;
    }
    if (quad.A == 0) return QuadIs::Invisible;  // draws nothing either way
    quad.X0 = quad.X1 = p[0].x;
    quad.Y0 = quad.Y1 = p[0].y;
    for (int k = 1; k < 4; ++k) {
        quad.X0 = std::min(quad.X0, p[k].x), quad.X1 = std::max(quad.X1, p[k].x);
        quad.Y0 = std::min(quad.Y0, p[k].y), quad.Y1 = std::max(quad.Y1, p[k].y);
    }
    constexpr float EPS = 0.01f;
    if (quad.X1 - quad.X0 < EPS || quad.Y1 - quad.Y0 < EPS) return QuadIs::NoRect;
    if (!AxisAligned(p, v, quad.X0, quad.Y0, quad.X1, quad.Y1, quad.U, quad.V))
        return QuadIs::NoRect;
    return QuadIs::Rect;
}

bool Batcher::DrawAsRect(const Mesh& mesh, uint32_t first, float alpha, RectBlits blits) {
    // Plain colour stays geometry: SDL fills untextured triangles faster than it blends rects.
    if (!_batchHandle) return false;
    Quad quad;
    const QuadIs is = ReadQuad(mesh, first, alpha, quad);
    if (is != QuadIs::Rect) return is == QuadIs::Invisible;
    const SDL_FRect dst = PixelRect(quad.X0, quad.Y0, quad.X1, quad.Y1);
    if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel
    // Whole texels only, not mirrored: anything else is left to geometry.
    SDL_Rect src;
    if (!TexelSpan(quad.U[0], quad.U[1], _batchWidth, src.x, src.w) ||
        !TexelSpan(quad.V[0], quad.V[1], _batchHeight, src.y, src.h))
        return false;
    if (blits == RectBlits::KeptRowsOnly) return FillFromKeptRows(quad, src, dst);
    EmitGeometry();  // what came before stays below
    ApplyClip();
    SDL_Texture* handle = _batchHandle;
    const SDL_Rect* from = &src;
    if (CopyStretched(quad, src, dst, handle, from)) return true;
    SDL_SetTextureColorMod(handle, quad.R, quad.G, quad.B);
    SDL_SetTextureAlphaMod(handle, quad.A);
    SDL_RenderCopyF(_renderer, handle, from, &dst);
    ++_stats->Rects;
    return true;
}

bool Batcher::FillFromKeptRows(const Quad& quad, const SDL_Rect& src, const SDL_FRect& dst) {
    // Each pixel of a fill is its row's colour wherever the clip cuts it; with no such rows (or
    // a tint), geometry draws it.
    if (!_keepStretched || quad.A != 255 || !quad.White()) return false;
    const int toW = static_cast<int>(dst.w), toH = static_cast<int>(dst.h);
    const int area[4] = {src.x, src.y, src.w, src.h};
    // A picture one texel wide stretches to rows of one colour each: kept as those once its size
    // is steady, even where only rects of it are drawn again.
    TextureCache::Stretched* rows = src.w == 1
                                        ? _textures.StretchedCopy(_batchTexture, area, toW, toH)
                                        : _textures.KeptRows(_batchTexture, area, toW, toH);
    if (!rows || rows->Rows.empty()) return false;
    EmitGeometry();
    ApplyClip();
    FillRows(*rows, static_cast<int>(dst.x), static_cast<int>(dst.y), toW);
    ++_stats->Rects;
    return true;
}

bool Batcher::CopyStretched(const Quad& quad, const SDL_Rect& src, const SDL_FRect& dst,
                            SDL_Texture*& handle, const SDL_Rect*& from) {
    const int toW = static_cast<int>(dst.w), toH = static_cast<int>(dst.h);
    if (!_keepStretched || (src.w == toW && src.h == toH) || !Uncut(dst)) return false;
    const int area[4] = {src.x, src.y, src.w, src.h};
    TextureCache::Stretched* kept = _textures.StretchedCopy(_batchTexture, area, toW, toH);
    if (!kept) return false;
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    if (!kept->Rows.empty()) {
        // Kept as its rows' colours: filled when nothing tints it, else SDL's own copy.
        if (quad.A != 255 || !quad.White()) return false;
        FillRows(*kept, x, y, toW);
    } else if (quad.A == 255) {
        // Full alpha and no tint blends to the texels themselves, and a tinted one to the tinted
        // texel: most of it is copied without blending, far cheaper.
        CopyKept(*kept, x, y, toW, toH, quad.R, quad.G, quad.B);
    } else {
        handle = kept->Handle;
        from = nullptr;
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        return false;
    }
    ++_stats->Rects;
    return true;
}

bool Batcher::FillRows(const TextureCache::Stretched& stretched, int x, int y, int w) {
    if (stretched.Rows.empty()) return false;
    // Opaque rows over what is there: filled without blending, a run of equal rows at a time.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const size_t n = stretched.Rows.size();
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        while (end < n && stretched.Rows[end] == stretched.Rows[first]) ++end;
        const auto* c = reinterpret_cast<const uint8_t*>(&stretched.Rows[first]);
        SDL_SetRenderDrawColor(_renderer, c[0], c[1], c[2], c[3]);
        const SDL_Rect r{x, y + static_cast<int>(first), w, static_cast<int>(end - first)};
        SDL_RenderFillRect(_renderer, &r);
        first = end;
    }
    // Untextured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void Batcher::CopyKept(TextureCache::Stretched& stretched, int x, int y, int w, int h, uint8_t r,
                       uint8_t g, uint8_t b) {
    const bool white = r == 255 && g == 255 && b == 255;
    auto copy = [&](SDL_Texture* handle, const SDL_Rect* from, SDL_Rect to) {
        if (to.w > 0 && to.h > 0) SDL_RenderCopy(_renderer, handle, from, &to);
    };
    SDL_Texture* middle = nullptr;
    if (stretched.MiddleW > 0 && !(stretched.Opaque && white))
        middle = white
                     ? stretched.Handle
                     : _textures.TintedMiddle(stretched, uint32_t{r} << 16 | uint32_t{g} << 8 | b);
    if (!middle) {
        SDL_SetTextureBlendMode(
            stretched.Handle, stretched.Opaque && white ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(stretched.Handle, r, g, b);
        SDL_SetTextureAlphaMod(stretched.Handle, 255);
        copy(stretched.Handle, nullptr, {x, y, w, h});
        return;
    }
    // The opaque middle, not blended.
    const SDL_Rect mid{stretched.MiddleX, stretched.MiddleY, stretched.MiddleW, stretched.MiddleH};
    SDL_SetTextureAlphaMod(stretched.Handle, 255);
    SDL_SetTextureColorMod(stretched.Handle, 255, 255, 255);
    SDL_SetTextureBlendMode(stretched.Handle, SDL_BLENDMODE_NONE);
    copy(middle, white ? &mid : nullptr, {x + mid.x, y + mid.y, mid.w, mid.h});
    // Above, below, left and right of it, blended and tinted as the whole copy would be.
    SDL_SetTextureBlendMode(stretched.Handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(stretched.Handle, r, g, b);
    const SDL_Rect parts[4] = {{0, 0, w, mid.y},
                               {0, mid.y + mid.h, w, h - mid.y - mid.h},
                               {0, mid.y, mid.x, mid.h},
                               {mid.x + mid.w, mid.y, w - mid.x - mid.w, mid.h}};
    for (const SDL_Rect& part : parts)
        copy(stretched.Handle, &part, {x + part.x, y + part.y, part.w, part.h});
}

bool Batcher::Uncut(const SDL_FRect& dst) const {
    // Inside the target and the clip: a cut copy is stretched from a part of the picture, which
    // samples it a little apart from the whole copy.
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > static_cast<float>(_screenWidth) ||
        dst.y + dst.h > static_cast<float>(_screenHeight))
        return false;
    if (!_batchClip.Active) return true;
    const SDL_Rect c = ClipPixels(_batchClip.Area);
    return dst.x >= static_cast<float>(c.x) && dst.y >= static_cast<float>(c.y) &&
           dst.x + dst.w <= static_cast<float>(c.x + c.w) &&
           dst.y + dst.h <= static_cast<float>(c.y + c.h);
}

SDL_Rect Batcher::ClipPixels(const Rect& a) const {
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(a.xMin()));
    r.y = static_cast<int>(std::floor(_screenHeight - a.yMax()));
    r.w = static_cast<int>(std::ceil(a.xMax())) - r.x;
    r.h = static_cast<int>(std::ceil(_screenHeight - a.yMin())) - r.y;
    return r;
}

void Batcher::ApplyClip() {
    if (_clipApplied) return;
    _clipApplied = true;
    if (_batchClip.Active) {
        const SDL_Rect r = ClipPixels(_batchClip.Area);
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void Batcher::EmitGeometry() {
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
    ++_stats->Batches;
    _vertices.clear();
    _indices.clear();
}

void Batcher::Flush() {
    if (!_batchHandle && _batchTexture != Texture::White().get()) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    EmitGeometry();
}

}  // namespace engine
