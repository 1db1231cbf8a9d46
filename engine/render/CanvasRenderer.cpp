#include "engine/render/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/core/FrameActivity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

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

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Changed rects closer than this many pixels are drawn as one.
constexpr int MERGE_GAP = 8;
// Past this many rects, or this share of the target, drawing it whole costs no more.
constexpr size_t MAX_RECTS = 6;
constexpr double MAX_SHARE = 0.6;

bool Touch(const ScreenRect& a, const ScreenRect& b, int gap) {
    return a.X - gap < b.X + b.W && b.X - gap < a.X + a.W && a.Y - gap < b.Y + b.H &&
           b.Y - gap < a.Y + a.H;
}
ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
    const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
    const int x1 = std::max(a.X + a.W, b.X + b.W), y1 = std::max(a.Y + a.H, b.Y + b.H);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
    static_assert(offsetof(Vertex, R) == offsetof(SDL_Vertex, color));
    static_assert(offsetof(Vertex, U) == offsetof(SDL_Vertex, tex_coord));
    // A GPU filters a stretched texture its own way: only SDL's software renderer stretches
    // with SDL_SoftStretchLinear, which is what a kept stretched copy is made with.
    SDL_RendererInfo info{};
    _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _scaledCopies = _software;
}

CanvasRenderer::~CanvasRenderer() {
    for (auto& [key, cached] : _textures) {
        if (cached.Handle) SDL_DestroyTexture(cached.Handle);
    }
    for (auto& [key, scaled] : _scaled) DestroyKept(scaled);
}

size_t CanvasRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(k.Source),
                     uint64_t(uint32_t(k.SrcX)) << 32 | uint32_t(k.SrcY));
    h = Mix(h, uint64_t(uint32_t(k.SrcW)) << 32 | uint32_t(k.SrcH));
    return static_cast<size_t>(Mix(h, uint64_t(uint32_t(k.W)) << 32 | uint32_t(k.H)));
}

CanvasRenderer::SourceTexels::SourceTexels(CanvasRenderer& renderer,
                                           const std::shared_ptr<Texture>& texture)
    : _texture(texture) {
    // SDL's copy, when it is in the texture's own format: the picture is not read again.
    auto found = renderer._textures.find(texture.get());
    if (found != renderer._textures.end() && found->second.Handle &&
        found->second.Version == texture->Version() && !texture->Resident()) {
        void* pixels = nullptr;
        int pitch = 0;
        Uint32 format = 0;
        if (SDL_QueryTexture(found->second.Handle, &format, nullptr, nullptr, nullptr) == 0 &&
            format == SDL_PIXELFORMAT_RGBA32 &&
            SDL_LockTexture(found->second.Handle, nullptr, &pixels, &pitch) == 0) {
            _locked = found->second.Handle;
            _surface = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels, texture->Width(), texture->Height(), 32, pitch, SDL_PIXELFORMAT_RGBA32);
            return;
        }
    }
    // The engine's own pixels, read from the picture's source if they were let go (and let go
    // again after).
    _readHere = !texture->Resident();
    _surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture->Pixels().data()),
                                                  texture->Width(), texture->Height(), 32,
                                                  texture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
}

CanvasRenderer::SourceTexels::~SourceTexels() {
    if (_surface) SDL_FreeSurface(_surface);
    if (_locked) SDL_UnlockTexture(_locked);
    if (_readHere) _texture->ReleasePixels();
}

CanvasRenderer::Scaled* CanvasRenderer::ScaledCopy(const int src[4], int w, int h) {
    auto found = _textures.find(_batchTexture);
    if (found == _textures.end()) return nullptr;
    const std::shared_ptr<Texture> texture = found->second.Source.lock();
    if (!texture) return nullptr;
    const ScaledKey key{_batchTexture, src[0], src[1], src[2], src[3], w, h};
    Scaled& s = _scaled[key];
    if (s.Kept() &&
        (s.Source.expired() || s.Version != texture->Version() || s.Source.lock() != texture)) {
        DestroyKept(s);
        s = Scaled{};
    }
    s.LastUsed = _frames;
    if (s.Kept()) return &s;
    // An animation's sizes last a frame or a few milliseconds: SDL stretches them.
    const uint64_t now = SDL_GetTicks64();
    if (s.FirstAsked == 0) {
        s.FirstAsked = _frames;
        s.FirstAskedMs = now;
        s.Source = texture;
        return nullptr;
    }
    if (s.FirstAsked == _frames || now - s.FirstAskedMs < _steadyMs) return nullptr;
    // What SDL does for a stretched copy, once: the texels stretched into an image of the
    // target size in the texture's own format.
    SourceTexels texels(*this, texture);
    SDL_Surface* from = texels.Surface();
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect area{src[0], src[1], src[2], src[3]};
    SDL_Texture* handle = nullptr;
    bool rows = false;
    if (from && to && SDL_SoftStretchLinear(from, &area, to, nullptr) == 0) {
        // Rows of one opaque colour each?
        rows = true;
        s.Rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h && rows; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(to->pixels) + y * to->pitch);
            rows = (reinterpret_cast<const uint8_t*>(row)[3] == 255) &&
                   std::all_of(row, row + w, [first = row[0]](uint32_t p) { return p == first; });
            s.Rows[static_cast<size_t>(y)] = row[0];
        }
        if (!rows) s.Rows.clear();
    }
    if (rows) {
        s.Width = w;
        s.Height = h;
        std::copy(src, src + 4, s.Src);
        s.Opaque = true;
    } else if (from && to) {
        handle =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (handle && SDL_UpdateTexture(handle, nullptr, to->pixels, to->pitch) == 0) {
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
            s.Width = w;
            s.Height = h;
            std::copy(src, src + 4, s.Src);
            FindMiddle(to, s);
            s.Opaque = s.MiddleW == w && s.MiddleH == h;
        } else if (handle) {
            SDL_DestroyTexture(handle);
            handle = nullptr;
        }
    }
    if (to) SDL_FreeSurface(to);
    if (!handle && !rows) {
        s = Scaled{};  // not kept: asked again, it is tried again later
        s.FirstAsked = _frames;
        s.FirstAskedMs = now;
        s.LastUsed = _frames;
        s.Source = texture;
        return nullptr;
    }
    s.Handle = handle;
    s.Source = texture;
    s.Version = texture->Version();
    return &s;
}

CanvasRenderer::Scaled* CanvasRenderer::KeptRows(const int src[4], int w, int h) {
    const auto found = _scaled.find({_batchTexture, src[0], src[1], src[2], src[3], w, h});
    if (found == _scaled.end() || found->second.Rows.empty()) return nullptr;
    Scaled& s = found->second;
    const std::shared_ptr<Texture> texture = s.Source.lock();
    if (!texture || texture.get() != _batchTexture || s.Version != texture->Version())
        return nullptr;
    s.LastUsed = _frames;
    return &s;
}

void CanvasRenderer::FindMiddle(const SDL_Surface* image, Scaled& kept) {
    // The band of rows around the middle whose texels all have full alpha over one run of
    // columns, grown a row at a time, up or down, while its area grows.
    const int w = image->w, h = image->h;
    if (w <= 0 || h <= 0) return;
    std::vector<int> left(static_cast<size_t>(h)), right(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // The run of opaque texels through the middle column, [left, right).
        const uint8_t* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        int l = w / 2, r = w / 2;
        if (row[l * 4 + 3] == 255) {
            while (l > 0 && row[(l - 1) * 4 + 3] == 255) --l;
            while (r < w && row[r * 4 + 3] == 255) ++r;
        }
        left[static_cast<size_t>(y)] = l;
        right[static_cast<size_t>(y)] = r;
    }
    int y0 = h / 2, y1 = y0 + 1;
    int l = left[static_cast<size_t>(y0)], r = right[static_cast<size_t>(y0)];
    if (r <= l) return;
    for (bool grew = true; grew;) {
        grew = false;
        for (int y : {y0 - 1, y1}) {
            if (y < 0 || y >= h) continue;
            const int nl = std::max(l, left[static_cast<size_t>(y)]);
            const int nr = std::min(r, right[static_cast<size_t>(y)]);
            const long rows = y1 - y0;
            if (static_cast<long>(nr - nl) * (rows + 1) <= static_cast<long>(r - l) * rows)
                continue;
            l = nl, r = nr;
            if (y < y0) {
                y0 = y;
            } else {
                y1 = y + 1;
            }
            grew = true;
        }
    }
    // Less than a third of the copy, or a few texels, does not pay for the copies around it.
    const long middle = static_cast<long>(r - l) * (y1 - y0);
    if (middle * 3 < static_cast<long>(w) * h || middle < 256) return;
    kept.MiddleX = l, kept.MiddleY = y0, kept.MiddleW = r - l, kept.MiddleH = y1 - y0;
}

bool CanvasRenderer::FillRows(const Scaled& scaled, int x, int y, int w) {
    if (scaled.Rows.empty()) return false;
    // Opaque rows over what is there: filled without blending, a run of equal rows at a time.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const size_t n = scaled.Rows.size();
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        while (end < n && scaled.Rows[end] == scaled.Rows[first]) ++end;
        const auto* c = reinterpret_cast<const uint8_t*>(&scaled.Rows[first]);
        SDL_SetRenderDrawColor(_renderer, c[0], c[1], c[2], c[3]);
        const SDL_Rect r{x, y + static_cast<int>(first), w, static_cast<int>(end - first)};
        SDL_RenderFillRect(_renderer, &r);
        first = end;
    }
    // Untextured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void CanvasRenderer::DestroyKept(Scaled& scaled) {
    if (scaled.Handle) SDL_DestroyTexture(scaled.Handle);
    for (Tinted& t : scaled.Tints) {
        if (t.Handle) SDL_DestroyTexture(t.Handle);
    }
    scaled.Handle = nullptr;
    scaled.Tints.clear();
}

SDL_Texture* CanvasRenderer::TintedMiddle(Scaled& scaled, uint32_t rgb) {
    constexpr size_t MAX_TINTS = 4;
    auto found = std::find_if(scaled.Tints.begin(), scaled.Tints.end(),
                              [rgb](const Tinted& t) { return t.Rgb == rgb; });
    if (found == scaled.Tints.end()) {
        // Seen once: only remembered, so a tint that changes every frame costs nothing more.
        if (scaled.Tints.size() == MAX_TINTS) {
            auto oldest = std::min_element(
                scaled.Tints.begin(), scaled.Tints.end(),
                [](const Tinted& a, const Tinted& b) { return a.LastUsed < b.LastUsed; });
            if (oldest->Handle) SDL_DestroyTexture(oldest->Handle);
            scaled.Tints.erase(oldest);
        }
        scaled.Tints.push_back({rgb, nullptr, _frames});
        return nullptr;
    }
    found->LastUsed = _frames;
    if (found->Handle) return found->Handle;
    // The stretched texels again (they are not kept: a tint is made a few times at most).
    const std::shared_ptr<Texture> texture = scaled.Source.lock();
    if (!texture) return nullptr;
    SourceTexels texels(*this, texture);
    SDL_Surface* from = texels.Surface();
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormat(0, scaled.Width, scaled.Height, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect area{scaled.Src[0], scaled.Src[1], scaled.Src[2], scaled.Src[3]};
    const bool stretched = from && to && SDL_SoftStretchLinear(from, &area, to, nullptr) == 0;
    // SDL's tint of an opaque texel: each channel times the tint's over 255, rounded down.
    const uint32_t mod[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
    std::vector<uint8_t> middle(static_cast<size_t>(scaled.MiddleW) * scaled.MiddleH * 4);
    for (int y = 0; stretched && y < scaled.MiddleH; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(to->pixels) +
                            (scaled.MiddleY + y) * to->pitch + scaled.MiddleX * 4;
        uint8_t* out = &middle[static_cast<size_t>(y) * scaled.MiddleW * 4];
        for (int x = 0; x < scaled.MiddleW * 4; x += 4) {
            for (int c = 0; c < 3; ++c) out[x + c] = static_cast<uint8_t>(in[x + c] * mod[c] / 255);
            out[x + 3] = 255;
        }
    }
    if (to) SDL_FreeSurface(to);
    if (!stretched) return nullptr;
    SDL_Texture* handle =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          scaled.MiddleW, scaled.MiddleH);
    if (!handle) return nullptr;
    SDL_UpdateTexture(handle, nullptr, middle.data(), scaled.MiddleW * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    found->Handle = handle;
    return handle;
}

void CanvasRenderer::CopyKept(Scaled& scaled, int x, int y, int w, int h, uint8_t r, uint8_t g,
                              uint8_t b) {
    const bool white = r == 255 && g == 255 && b == 255;
    auto copy = [&](SDL_Texture* handle, const SDL_Rect* from, SDL_Rect to) {
        if (to.w > 0 && to.h > 0) SDL_RenderCopy(_renderer, handle, from, &to);
    };
    SDL_Texture* middle = nullptr;
    if (scaled.MiddleW > 0 && !(scaled.Opaque && white))
        middle =
            white ? scaled.Handle : TintedMiddle(scaled, uint32_t{r} << 16 | uint32_t{g} << 8 | b);
    if (!middle) {
        SDL_SetTextureBlendMode(scaled.Handle,
                                scaled.Opaque && white ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(scaled.Handle, r, g, b);
        SDL_SetTextureAlphaMod(scaled.Handle, 255);
        copy(scaled.Handle, nullptr, {x, y, w, h});
        return;
    }
    // The opaque middle, not blended.
    const SDL_Rect mid{scaled.MiddleX, scaled.MiddleY, scaled.MiddleW, scaled.MiddleH};
    SDL_SetTextureAlphaMod(scaled.Handle, 255);
    SDL_SetTextureColorMod(scaled.Handle, 255, 255, 255);
    SDL_SetTextureBlendMode(scaled.Handle, SDL_BLENDMODE_NONE);
    copy(middle, white ? &mid : nullptr, {x + mid.x, y + mid.y, mid.w, mid.h});
    // Above, below, left and right of it, blended and tinted as the whole copy would be.
    SDL_SetTextureBlendMode(scaled.Handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(scaled.Handle, r, g, b);
    const SDL_Rect parts[4] = {{0, 0, w, mid.y},
                               {0, mid.y + mid.h, w, h - mid.y - mid.h},
                               {0, mid.y, mid.x, mid.h},
                               {mid.x + mid.w, mid.y, w - mid.x - mid.w, mid.h}};
    for (const SDL_Rect& part : parts)
        copy(scaled.Handle, &part, {x + part.x, y + part.y, part.w, part.h});
}

SDL_Texture* CanvasRenderer::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    Cached& c = _textures[texture.get()];
    if (c.Handle && !c.Source.expired() && c.Width == texture->Width() &&
        c.Height < texture->Height() && c.Generation == texture->Generation()) {
        Regrow(c, *texture);
    }
    if (c.Handle && (c.Source.expired() || c.Width != texture->Width() ||
                     c.Height != texture->Height() || c.Generation != texture->Generation())) {
        // A texture that was resized or unloaded (or a new one at a freed address) gets a fresh
        // handle.
        SDL_DestroyTexture(c.Handle);
        c.Handle = nullptr;
    }
    if (!c.Handle) {
        // SDL's software renderer keeps a streaming texture in the same one image as a static
        // one, and lets it be read: the stretched copies are made from it.
        c.Handle =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                              _software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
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
        c.Generation = texture->Generation();
        c.Version = 0;
    }
    if (c.Version != texture->Version()) {
        FrameActivity& activity = FrameActivity::Current();
        ++activity.Uploads;
        if (c.Version != 0 && c.Version == texture->PatchBase() && !texture->Resident()) {
            // Only the blocks written since this copy was made go up.
            for (const Texture::Patch& p : texture->Patches()) {
                const SDL_Rect area{p.X, p.Y, p.Width, p.Height};
                SDL_UpdateTexture(c.Handle, &area, p.Rgba.data(), p.Width * 4);
                activity.UploadedPixels += static_cast<uint64_t>(p.Width) * p.Height;
            }
        } else {
            SDL_UpdateTexture(c.Handle, nullptr, texture->Pixels().data(), texture->Width() * 4);
            activity.UploadedPixels += static_cast<uint64_t>(texture->Width()) * texture->Height();
        }
        c.Version = texture->Version();
        ++_stats.Uploads;
        // SDL keeps the pixels now; a picture read from a file is read again if ever needed.
        texture->ReleasePixels();
    }
    return c.Handle;
}

void CanvasRenderer::Regrow(Cached& c, Texture& texture) {
    // A texture that grew downward (a glyph page) whose pixels were let go: the rows of the old
    // copy go into a taller one as they are, rather than the whole picture being read again from
    // its source (every glyph of a page rendered again). Only SDL's software renderer lets its
    // copy be read; elsewhere the picture is read again.
    if (!_software || texture.Resident() || c.Version == 0 || c.Version != texture.PatchBase())
        return;
    void* pixels = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(c.Handle, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32) {
        return;
    }
    SDL_Texture* taller =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                          texture.Width(), texture.Height());
    if (!taller) return;
    if (SDL_LockTexture(c.Handle, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(taller);
        return;
    }
    const SDL_Rect old{0, 0, c.Width, c.Height};
    SDL_UpdateTexture(taller, &old, pixels, pitch);
    SDL_UnlockTexture(c.Handle);
    // The new rows start clear.
    const std::vector<uint8_t> clear(
        static_cast<size_t>(texture.Width()) * (texture.Height() - c.Height) * 4, 0);
    const SDL_Rect rows{0, c.Height, texture.Width(), texture.Height() - c.Height};
    SDL_UpdateTexture(taller, &rows, clear.data(), texture.Width() * 4);
    SDL_DestroyTexture(c.Handle);
    SDL_SetTextureBlendMode(taller, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(taller, SDL_ScaleModeLinear);
    c.Handle = taller;
    c.Height = texture.Height();
    // The blocks written since (glyphs placed before or after the growth) go up as usual.
}

void CanvasRenderer::DropDeadTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        const std::shared_ptr<Texture> source = it->second.Source.lock();
        if (!source || source->Generation() != it->second.Generation) {
            if (it->second.Handle) SDL_DestroyTexture(it->second.Handle);
            ++_copiesLetGo;
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    // A stretched copy not drawn for this many frames is let go (a board of another size,
    // a panel that closed).
    constexpr uint64_t KEEP_FRAMES = 120;
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        // A size asked for once and not in the frame after (a picture's size in an animation).
        const bool passing = !it->second.Kept() && _frames - it->second.LastUsed > 1;
        if (passing || it->second.Source.expired() || _frames - it->second.LastUsed > KEEP_FRAMES) {
            if (it->second.Kept()) ++_copiesLetGo;
            DestroyKept(it->second);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void CanvasRenderer::LetGoOfHidden() {
    // A picture that can be read again, that no image has shown for a while (the home screen's
    // pictures while a game is played) and that nothing draws in this frame goes, with its
    // stretched copies.
    const uint64_t now = SDL_GetTicks64() + 1;
    for (const Item& item : _items) {
        const std::shared_ptr<Texture> shown = item.Target->MainTexture();
        if (auto found = _textures.find(shown.get()); found != _textures.end())
            found->second.ShownFrame = _frames;
    }
    std::vector<const Texture*> letGo;
    for (auto& [key, cached] : _textures) {
        const std::shared_ptr<Texture> source = cached.Source.lock();
        if (cached.ShownFrame == _frames || !source || !source->HasSource() || !source->Hidden()) {
            cached.HiddenSinceMs = 0;
            continue;
        }
        if (cached.HiddenSinceMs == 0) cached.HiddenSinceMs = now;
        if (now - cached.HiddenSinceMs >= _letGoMs) letGo.push_back(key);
    }
    if (letGo.empty()) return;
    for (const Texture* texture : letGo) {
        auto found = _textures.find(texture);
        if (const std::shared_ptr<Texture> source = found->second.Source.lock()) source->Unload();
        if (found->second.Handle) SDL_DestroyTexture(found->second.Handle);
        _textures.erase(found);
        ++_copiesLetGo;
    }
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (std::find(letGo.begin(), letGo.end(), it->first.Source) != letGo.end()) {
            if (it->second.Kept()) ++_copiesLetGo;
            DestroyKept(it->second);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void CanvasRenderer::DrawFrame(Color background) {
    _stats = {};
    ++_frames;
    DropDeadTextures();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _screenHeight = h;
    _screenWidth = w;
    for (Canvas* canvas : Canvas::All()) {
        GameObject* go = canvas->GetGameObject();
        if (!go || !go->ActiveInHierarchy() || !canvas->IsEnabled()) continue;
        Clip clip;
        clip.Active = RectMask2D::ClipRectFor(go->GetParent(), clip.Area);
        const float alpha = go->GetParent() ? CanvasGroup::EffectiveAlpha(go->GetParent()) : 1.0f;
        DrawTree(go, alpha, clip, true);
    }
    LetGoOfHidden();
    _drawnRects.clear();
    bool full = true;
    if (_partial) {
        _current.clear();
        for (const Item& item : _items) _current.push_back(Describe(item));
        full = !ChangedRects(_current, w, h, _drawnRects);
        _previous.swap(_current);
        _havePrevious = true;
        _previousWidth = w;
        _previousHeight = h;
    }
    _stats.Full = full;
    FrameActivity& activity = FrameActivity::Current();
    activity.FullRedraw = full;
    activity.Graphics += static_cast<uint32_t>(_items.size());
    activity.ChangedRects = static_cast<uint32_t>(_drawnRects.size());
    double changed = 0;
    for (const ScreenRect& r : _drawnRects) changed += static_cast<double>(r.W) * r.H;
    activity.ChangedShare = w > 0 && h > 0 ? changed / (static_cast<double>(w) * h) : 0;
    if (full) {
        _drawnRects.assign(1, ScreenRect{0, 0, w, h});
        DrawItems(background, nullptr);
    } else {
        for (const ScreenRect& r : _drawnRects) DrawItems(background, &r);
    }
    _items.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void CanvasRenderer::DrawItems(Color background, const ScreenRect* only) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, To8(background.r), To8(background.g), To8(background.b),
                           To8(background.a));
    Rect area{};
    if (only) {
        // A clear ignores the clip: the rect is filled instead.
        const SDL_Rect r{only->X, only->Y, only->W, only->H};
        SDL_RenderSetClipRect(_renderer, &r);
        SDL_RenderFillRect(_renderer, &r);
        area = {static_cast<float>(only->X), static_cast<float>(_screenHeight - only->Y - only->H),
                static_cast<float>(only->W), static_cast<float>(only->H)};
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderClear(_renderer);
    }
    // Untextured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _batchTexture = nullptr;
    _batchHandle = nullptr;
    _batchClip = {};
    _clipApplied = false;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (!only) {
            DrawGraphic(item.Target, item.Alpha, item.Area);
            continue;
        }
        const Drawn& d = _previous[i];  // this frame's, swapped in
        if (d.X1 <= only->X || d.X0 >= only->X + only->W || d.Y1 <= only->Y ||
            d.Y0 >= only->Y + only->H)
            continue;
        Clip clip = item.Area;
        clip.Area = clip.Active ? Intersect(clip.Area, area) : area;
        clip.Active = true;
        DrawGraphic(item.Target, item.Alpha, clip,
                    d.Stretched ? RectBlits::KeptRowsOnly : RectBlits::Allowed);
    }
    Flush();
}

CanvasRenderer::Drawn CanvasRenderer::Describe(const Item& item) {
    Drawn d;
    Graphic* graphic = item.Target;
    const Mesh& mesh = graphic->GetMesh();
    const Transform* t = graphic->GetTransform();
    const Matrix4x4 m = t ? t->LocalToWorldMatrix() : Matrix4x4::Identity();
    const float h = static_cast<float>(_screenHeight);
    uint64_t digest = Mix(Bits(item.Alpha), mesh.Indices.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : mesh.Vertices) {
        const Vector3 p = m.MultiplyPoint(v.Position);
        const float sx = p.x, sy = h - p.y;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
        digest = Mix(digest, Bits(sx) << 32 | Bits(sy));
        digest = Mix(digest, Bits(v.Tint.r) << 32 | Bits(v.Tint.g));
        digest = Mix(digest, Bits(v.Tint.b) << 32 | Bits(v.Tint.a));
        digest = Mix(digest, Bits(v.UV.x) << 32 | Bits(v.UV.y));
    }
    for (uint32_t i : mesh.Indices) digest = Mix(digest, i);
    // A glyph added to an atlas page changes no texel already drawn: the page's generation, not
    // its version, so the labels on it are not all drawn again when the countdown shows a new
    // digit.
    auto addTexture = [&digest](const std::shared_ptr<Texture>& tex) {
        digest = Mix(digest, reinterpret_cast<uintptr_t>(tex.get()));
        if (tex) digest = Mix(digest, tex->Generation());
    };
    if (const Text* text = detail::ComponentAs<Text>(graphic)) {
        for (const TextRun& run : text->TextureRuns()) {
            addTexture(run.Source);
            digest = Mix(digest, uint64_t{run.FirstIndex} << 32 | run.IndexCount);
        }
    } else {
        const std::shared_ptr<Texture> main = graphic->MainTexture();
        addTexture(main);
        d.TakeWhole = _rectFastPath && main && main != Texture::White();
    }
    if (item.Area.Active) {
        const Rect& a = item.Area.Area;
        digest = Mix(digest, Bits(a.x) << 32 | Bits(a.y));
        digest = Mix(digest, Bits(a.width) << 32 | Bits(a.height));
        x0 = std::max(x0, a.xMin()), x1 = std::min(x1, a.xMax());
        y0 = std::max(y0, h - a.yMax()), y1 = std::min(y1, h - a.yMin());
    }
    d.Digest = digest;
    if (x1 > x0 && y1 > y0) {
        d.X0 = x0, d.Y0 = y0, d.X1 = x1, d.Y1 = y1;
    }
    // A backdrop as big as a good part of the screen is smooth enough to be cut anywhere.
    const double area = static_cast<double>(d.X1 - d.X0) * (d.Y1 - d.Y0);
    if (d.TakeWhole && area > 0.25 * _screenWidth * _screenHeight) {
        d.TakeWhole = false;
        d.Stretched = true;
    }
    return d;
}

bool CanvasRenderer::ChangedRects(const std::vector<Drawn>& now, int width, int height,
                                  std::vector<ScreenRect>& out) const {
    out.clear();
    if (!_havePrevious || width != _previousWidth || height != _previousHeight) return false;
    std::unordered_map<uint64_t, int> before, after;
    for (const Drawn& d : _previous) ++before[d.Digest];
    for (const Drawn& d : now) ++after[d.Digest];
    // Filtering and edge blending reach a pixel past a graphic's bounds.
    constexpr int PAD = 2;
    auto add = [&](const Drawn& d) {
        if (d.X1 <= d.X0 || d.Y1 <= d.Y0) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(d.X0)) - PAD);
        const int y0 = std::max(0, static_cast<int>(std::floor(d.Y0)) - PAD);
        const int x1 = std::min(width, static_cast<int>(std::ceil(d.X1)) + PAD);
        const int y1 = std::min(height, static_cast<int>(std::ceil(d.Y1)) + PAD);
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (const Drawn& d : now) {
        if (auto it = before.find(d.Digest); it != before.end() && it->second > 0) {
            --it->second;
        } else {
            add(d);
        }
    }
    for (const Drawn& d : _previous) {
        if (auto it = after.find(d.Digest); it != after.end() && it->second > 0) {
            --it->second;
        } else {
            add(d);
        }
    }
    if (out.empty()) {
        // The same graphics in another order: what covers what may have changed.
        if (now.size() != _previous.size()) return false;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].Digest != _previous[i].Digest) return false;
        }
        return true;
    }
    auto mergeTouching = [&out] {
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < out.size() && !merged; ++i) {
                for (size_t j = i + 1; j < out.size(); ++j) {
                    if (!Touch(out[i], out[j], MERGE_GAP)) continue;
                    out[i] = Union(out[i], out[j]);
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    };
    // Rects that touch or overlap become one; a small picture a rect cuts is taken in whole,
    // which may make it touch another; until nothing changes (or it has grown too big).
    for (int round = 0; round < 8; ++round) {
        mergeTouching();
        bool grown = false;
        for (ScreenRect& r : out) {
            for (const Drawn& d : now) {
                if (!d.TakeWhole || d.X1 <= d.X0) continue;
                const int x0 = std::max(0, static_cast<int>(std::floor(d.X0)) - PAD);
                const int y0 = std::max(0, static_cast<int>(std::floor(d.Y0)) - PAD);
                const int x1 = std::min(width, static_cast<int>(std::ceil(d.X1)) + PAD);
                const int y1 = std::min(height, static_cast<int>(std::ceil(d.Y1)) + PAD);
                const ScreenRect whole{x0, y0, x1 - x0, y1 - y0};
                if (!Touch(r, whole, 0)) continue;
                const ScreenRect grownRect = Union(r, whole);
                if (grownRect == r) continue;
                r = grownRect;
                grown = true;
            }
        }
        if (!grown) break;
        if (round == 7) return false;
    }
    double area = 0;
    for (const ScreenRect& r : out) area += static_cast<double>(r.W) * r.H;
    return out.size() <= MAX_RECTS && area <= MAX_SHARE * width * height;
}

void CanvasRenderer::DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot) {
    if (!object->ActiveInHierarchy()) return;
    // A nested canvas draws in its own turn.
    if (!isRoot && object->GetComponent<Canvas>()) return;
    // The components are walked in place: a list of them made for each object of every frame
    // would cost more than the look-ups.
    const auto& components = object->Components();
    for (const auto& c : components) {
        if (auto* group = detail::ComponentAs<CanvasGroup>(c.get()); group && group->IsEnabled())
            alpha *= group->GetAlpha();
    }
    if (alpha <= 0) return;
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->IsEnabled()) {
        if (const RectTransform* rt = object->GetTransform()->AsRectTransform()) {
            const Rect r = rt->WorldRect();
            clip.Area = clip.Active ? Intersect(clip.Area, r) : r;
            clip.Active = true;
        }
    }
    if (clip.Active && (clip.Area.width <= 0 || clip.Area.height <= 0)) return;
    for (const auto& c : components) {
        auto* graphic = detail::ComponentAs<Graphic>(c.get());
        if (!graphic || !graphic->IsEnabled()) continue;
        // Meshes are built while gathering, so every glyph they add to the atlas is there
        // before the atlas is uploaded.
        if (Text* text = detail::ComponentAs<Text>(graphic)) text->SyncPixelScale();
        if (graphic->GetMesh().Indices.empty()) continue;
        _items.push_back({graphic, alpha, clip});
    }
    for (size_t i = 0; i < object->ChildCount(); ++i)
        DrawTree(object->GetChild(i), alpha, clip, false);
}

void CanvasRenderer::DrawGraphic(Graphic* graphic, float alpha, const Clip& clip, RectBlits blits) {
    Text* text = detail::ComponentAs<Text>(graphic);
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
               static_cast<uint32_t>(mesh.Indices.size()), blits);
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
        // Texture coordinates are given in UVHeight() rows, a glyph page's full height while it
        // holds fewer: the texels keep their places, v is scaled to the rows there are.
        _batchHeight = tex->UVHeight();
        _batchVScale = tex->Height() > 0
                           ? static_cast<float>(tex->UVHeight()) / static_cast<float>(tex->Height())
                           : 1.0f;
    }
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
        // A triangle clear at its three corners blends to nothing, yet SDL would blend it all
        // the same, through a scratch image of its bounds (a clear panel over the screen: a
        // frame-sized block and its pixels on every frame drawn whole).
        if (To8(mesh.Vertices[mesh.Indices[i]].Tint.a * alpha) == 0 &&
            To8(mesh.Vertices[mesh.Indices[i + 1]].Tint.a * alpha) == 0 &&
            To8(mesh.Vertices[mesh.Indices[i + 2]].Tint.a * alpha) == 0) {
            i += 3;
            continue;
        }
        // Into the geometry batch, each vertex copied once however many triangles use it.
        for (size_t k = i; k < i + 3; ++k) {
            const uint32_t v = mesh.Indices[k];
            if (_remap[v] < 0) {
                const UIVertex& src = mesh.Vertices[v];
                _remap[v] = static_cast<int>(_vertices.size());
                _vertices.push_back({_screen[v].x, _screen[v].y, To8(src.Tint.r), To8(src.Tint.g),
                                     To8(src.Tint.b), To8(src.Tint.a * alpha), src.UV.x,
                                     src.UV.y * _batchVScale});
            }
            _indices.push_back(_remap[v]);
        }
        ++_stats.Triangles;
        i += 3;
    }
}

bool CanvasRenderer::DrawAsRect(const Mesh& mesh, uint32_t first, float alpha, RectBlits blits) {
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
    const int toW = static_cast<int>(dst.w), toH = static_cast<int>(dst.h);
    if (blits == RectBlits::KeptRowsOnly) {
        // Each pixel of a fill is its row's colour wherever the clip cuts it; with no such rows
        // (or a tint), geometry draws it.
        const int area[4] = {src.x, src.y, src.w, src.h};
        Scaled* rows = nullptr;
        if (_scaledCopies && ca == 255 && cr == 255 && cg == 255 && cb == 255) {
            // A picture one texel wide stretches to rows of one colour each: kept as those once
            // its size is steady, even where only rects of it are drawn again.
            rows = src.w == 1 ? ScaledCopy(area, toW, toH) : KeptRows(area, toW, toH);
        }
        if (!rows || rows->Rows.empty()) return false;
        EmitGeometry();
        ApplyClip();
        FillRows(*rows, static_cast<int>(dst.x), static_cast<int>(dst.y), toW);
        ++_stats.Rects;
        return true;
    }
    EmitGeometry();  // what came before stays below
    ApplyClip();
    SDL_Texture* handle = _batchHandle;
    const SDL_Rect* from = &src;
    if (_scaledCopies && (src.w != toW || src.h != toH) && Uncut(dst)) {
        const int area[4] = {src.x, src.y, src.w, src.h};
        Scaled* scaled = ScaledCopy(area, toW, toH);
        if (scaled && !scaled->Rows.empty()) {
            // Kept as its rows' colours: filled when nothing tints it, else SDL's own copy.
            if (ca == 255 && cr == 255 && cg == 255 && cb == 255) {
                FillRows(*scaled, static_cast<int>(dst.x), static_cast<int>(dst.y), toW);
                ++_stats.Rects;
                return true;
            }
            scaled = nullptr;
        }
        if (scaled) {
            if (ca == 255) {
                // Full alpha and no tint blends to the texels themselves, and a tinted one to
                // the tinted texel: most of it is copied without blending, far cheaper.
                CopyKept(*scaled, static_cast<int>(dst.x), static_cast<int>(dst.y), toW, toH, cr,
                         cg, cb);
                ++_stats.Rects;
                return true;
            }
            handle = scaled->Handle;
            from = nullptr;
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        }
    }
    SDL_SetTextureColorMod(handle, cr, cg, cb);
    SDL_SetTextureAlphaMod(handle, ca);
    SDL_RenderCopyF(_renderer, handle, from, &dst);
    ++_stats.Rects;
    return true;
}

bool CanvasRenderer::Uncut(const SDL_FRect& dst) const {
    // Inside the target and the clip: a cut copy is stretched from a part of the picture,
    // which samples it a little apart from the whole copy.
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > static_cast<float>(_screenWidth) ||
        dst.y + dst.h > static_cast<float>(_screenHeight))
        return false;
    if (!_batchClip.Active) return true;
    const SDL_Rect c = ClipPixels(_batchClip.Area);
    return dst.x >= static_cast<float>(c.x) && dst.y >= static_cast<float>(c.y) &&
           dst.x + dst.w <= static_cast<float>(c.x + c.w) &&
           dst.y + dst.h <= static_cast<float>(c.y + c.h);
}

SDL_Rect CanvasRenderer::ClipPixels(const Rect& a) const {
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(a.xMin()));
    r.y = static_cast<int>(std::floor(_screenHeight - a.yMax()));
    r.w = static_cast<int>(std::ceil(a.xMax())) - r.x;
    r.h = static_cast<int>(std::ceil(_screenHeight - a.yMin())) - r.y;
    return r;
}

void CanvasRenderer::ApplyClip() {
    if (_clipApplied) return;
    _clipApplied = true;
    if (_batchClip.Active) {
        const SDL_Rect r = ClipPixels(_batchClip.Area);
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
