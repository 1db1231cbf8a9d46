#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/FrameActivity.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// A stretched copy not drawn for this many frames is let go (a board of another size, a panel
// that closed).
constexpr uint64_t KEEP_STRETCHED_FRAMES = 120;
// Tints kept for one stretched copy's opaque middle.
constexpr size_t MAX_TINTS = 4;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, bool software)
    : _renderer(renderer), _software(software) {}

TextureCache::~TextureCache() {
    for (auto& [key, cached] : _textures) {
        if (cached.Handle) SDL_DestroyTexture(cached.Handle);
    }
    for (auto& [key, stretched] : _stretched) DestroyKept(stretched);
}

size_t TextureCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(k.Source),
                     uint64_t(uint32_t(k.SrcX)) << 32 | uint32_t(k.SrcY));
    h = Mix(h, uint64_t(uint32_t(k.SrcW)) << 32 | uint32_t(k.SrcH));
    return static_cast<size_t>(Mix(h, uint64_t(uint32_t(k.W)) << 32 | uint32_t(k.H)));
}

int TextureCache::StretchedCount() const {
    return static_cast<int>(std::count_if(_stretched.begin(), _stretched.end(),
                                          [](const auto& e) { return e.second.Kept(); }));
}

uint64_t TextureCache::HiddenBytes() const {
    uint64_t bytes = 0;
    for (const auto& [key, cached] : _textures) {
        if (cached.HiddenSinceMs != 0) bytes += BytesOf(cached);
    }
    return bytes;
}

TextureCache::SourceTexels::SourceTexels(TextureCache& cache,
                                         const std::shared_ptr<Texture>& texture)
    : _texture(texture) {
    // SDL's copy, when it is in the texture's own format: the picture is not read again.
    auto found = cache._textures.find(texture.get());
    if (found != cache._textures.end() && found->second.Handle &&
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

TextureCache::SourceTexels::~SourceTexels() {
    if (_surface) SDL_FreeSurface(_surface);
    if (_locked) SDL_UnlockTexture(_locked);
    if (_readHere) _texture->ReleasePixels();
}

SDL_Texture* TextureCache::Upload(const std::shared_ptr<Texture>& texture, int& uploads) {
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
        ++uploads;
        // SDL keeps the pixels now; a picture read from a file is read again if ever needed.
        texture->ReleasePixels();
    }
    return c.Handle;
}

void TextureCache::Regrow(Cached& c, Texture& texture) {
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

void TextureCache::BeginFrame() {
    ++_frames;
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
    for (auto it = _stretched.begin(); it != _stretched.end();) {
        // A size asked for once and not in the frame after (a picture's size in an animation).
        const bool passing = !it->second.Kept() && _frames - it->second.LastUsed > 1;
        if (passing || it->second.Source.expired() ||
            _frames - it->second.LastUsed > KEEP_STRETCHED_FRAMES) {
            if (it->second.Kept()) ++_copiesLetGo;
            DestroyKept(it->second);
            it = _stretched.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::MarkShown(const Texture* texture) {
    if (auto found = _textures.find(texture); found != _textures.end())
        found->second.ShownFrame = _frames;
}

void TextureCache::LetGoOfHidden() {
    // A picture that can be read again, that no image shows (the home screen's pictures while a
    // game is played) and that nothing draws in this frame is hidden from now on.
    const uint64_t now = SDL_GetTicks64() + 1;
    struct Candidate {
        const Texture* Key;
        uint64_t Since;
        uint64_t Bytes;
    };
    std::vector<Candidate> hidden;
    uint64_t hiddenBytes = 0;
    for (auto& [key, cached] : _textures) {
        const std::shared_ptr<Texture> source = cached.Source.lock();
        if (cached.ShownFrame == _frames || !source || !source->HasSource() || !source->Hidden()) {
            cached.HiddenSinceMs = 0;
            continue;
        }
        if (cached.HiddenSinceMs == 0) cached.HiddenSinceMs = now;
        hidden.push_back({key, cached.HiddenSinceMs, BytesOf(cached)});
        hiddenBytes += BytesOf(cached);
    }
    if (hidden.empty()) return;
    // The longest hidden first, and of those hidden together the biggest.
    std::sort(hidden.begin(), hidden.end(), [](const Candidate& a, const Candidate& b) {
        return a.Since != b.Since ? a.Since < b.Since : a.Bytes > b.Bytes;
    });
    std::vector<const Texture*> letGo;
    for (const Candidate& c : hidden) {
        const uint64_t age = now - c.Since;
        const bool over = hiddenBytes > _hiddenAllowance && age >= _letGoMs;
        if (!over && age < _keepHiddenMs) continue;
        letGo.push_back(c.Key);
        hiddenBytes -= c.Bytes;
    }
    if (!letGo.empty()) Release(letGo);
}

void TextureCache::Release(const std::vector<const Texture*>& letGo) {
    for (const Texture* texture : letGo) {
        auto found = _textures.find(texture);
        if (const std::shared_ptr<Texture> source = found->second.Source.lock()) source->Unload();
        if (found->second.Handle) SDL_DestroyTexture(found->second.Handle);
        _textures.erase(found);
        ++_copiesLetGo;
    }
    for (auto it = _stretched.begin(); it != _stretched.end();) {
        if (std::find(letGo.begin(), letGo.end(), it->first.Source) != letGo.end()) {
            if (it->second.Kept()) ++_copiesLetGo;
            DestroyKept(it->second);
            it = _stretched.erase(it);
        } else {
            ++it;
        }
    }
}

TextureCache::Stretched* TextureCache::StretchedCopy(const Texture* source, const int src[4], int w,
                                                     int h) {
    auto found = _textures.find(source);
    if (found == _textures.end()) return nullptr;
    const std::shared_ptr<Texture> texture = found->second.Source.lock();
    if (!texture) return nullptr;
    Stretched& s = _stretched[{source, src[0], src[1], src[2], src[3], w, h}];
    if (s.Kept() &&
        (s.Source.expired() || s.Version != texture->Version() || s.Source.lock() != texture)) {
        DestroyKept(s);
        s = Stretched{};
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
    if (!MakeStretched(s, texture, src, w, h)) {
        s = Stretched{};  // not kept: asked again, it is tried again later
        s.FirstAsked = _frames;
        s.FirstAskedMs = now;
        s.LastUsed = _frames;
        s.Source = texture;
        return nullptr;
    }
    return &s;
}

bool TextureCache::MakeStretched(Stretched& s, const std::shared_ptr<Texture>& texture,
                                 const int src[4], int w, int h) {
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
        s.Opaque = true;
    } else if (from && to) {
        handle =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (handle && SDL_UpdateTexture(handle, nullptr, to->pixels, to->pitch) == 0) {
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
            FindMiddle(to, s);
            s.Opaque = s.MiddleW == w && s.MiddleH == h;
        } else if (handle) {
            SDL_DestroyTexture(handle);
            handle = nullptr;
        }
    }
    if (to) SDL_FreeSurface(to);
    if (!handle && !rows) return false;
    s.Width = w;
    s.Height = h;
    std::copy(src, src + 4, s.Src);
    s.Handle = handle;
    s.Source = texture;
    s.Version = texture->Version();
    return true;
}

TextureCache::Stretched* TextureCache::KeptRows(const Texture* source, const int src[4], int w,
                                                int h) {
    const auto found = _stretched.find({source, src[0], src[1], src[2], src[3], w, h});
    if (found == _stretched.end() || found->second.Rows.empty()) return nullptr;
    Stretched& s = found->second;
    const std::shared_ptr<Texture> texture = s.Source.lock();
    if (!texture || texture.get() != source || s.Version != texture->Version()) return nullptr;
    s.LastUsed = _frames;
    return &s;
}

void TextureCache::FindMiddle(const SDL_Surface* image, Stretched& kept) {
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

void TextureCache::DestroyKept(Stretched& stretched) {
    if (stretched.Handle) SDL_DestroyTexture(stretched.Handle);
    for (Tinted& t : stretched.Tints) {
        if (t.Handle) SDL_DestroyTexture(t.Handle);
    }
    stretched.Handle = nullptr;
    stretched.Tints.clear();
}

SDL_Texture* TextureCache::TintedMiddle(Stretched& stretched, uint32_t rgb) {
    auto found = std::find_if(stretched.Tints.begin(), stretched.Tints.end(),
                              [rgb](const Tinted& t) { return t.Rgb == rgb; });
    if (found == stretched.Tints.end()) {
        // Seen once: only remembered, so a tint that changes every frame costs nothing more.
        if (stretched.Tints.size() == MAX_TINTS) {
            auto oldest = std::min_element(
                stretched.Tints.begin(), stretched.Tints.end(),
                [](const Tinted& a, const Tinted& b) { return a.LastUsed < b.LastUsed; });
            if (oldest->Handle) SDL_DestroyTexture(oldest->Handle);
            stretched.Tints.erase(oldest);
        }
        stretched.Tints.push_back({rgb, nullptr, _frames});
        return nullptr;
    }
    found->LastUsed = _frames;
    if (found->Handle) return found->Handle;
    // The stretched texels again (they are not kept: a tint is made a few times at most).
    const std::shared_ptr<Texture> texture = stretched.Source.lock();
    if (!texture) return nullptr;
    SourceTexels texels(*this, texture);
    SDL_Surface* from = texels.Surface();
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, stretched.Width, stretched.Height, 32,
                                                     SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect area{stretched.Src[0], stretched.Src[1], stretched.Src[2], stretched.Src[3]};
    const bool done = from && to && SDL_SoftStretchLinear(from, &area, to, nullptr) == 0;
    // SDL's tint of an opaque texel: each channel times the tint's over 255, rounded down.
    const uint32_t mod[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
    std::vector<uint8_t> middle(static_cast<size_t>(stretched.MiddleW) * stretched.MiddleH * 4);
    for (int y = 0; done && y < stretched.MiddleH; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(to->pixels) +
                            (stretched.MiddleY + y) * to->pitch + stretched.MiddleX * 4;
        uint8_t* out = &middle[static_cast<size_t>(y) * stretched.MiddleW * 4];
        for (int x = 0; x < stretched.MiddleW * 4; x += 4) {
            for (int c = 0; c < 3; ++c) out[x + c] = static_cast<uint8_t>(in[x + c] * mod[c] / 255);
            out[x + 3] = 255;
        }
    }
    if (to) SDL_FreeSurface(to);
    if (!done) return nullptr;
    SDL_Texture* handle =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          stretched.MiddleW, stretched.MiddleH);
    if (!handle) return nullptr;
    SDL_UpdateTexture(handle, nullptr, middle.data(), stretched.MiddleW * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    found->Handle = handle;
    return handle;
}

}  // namespace engine
