#include "engine/render/Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/FrameActivity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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
// Filtering and edge blending reach a pixel past a graphic's bounds.
constexpr int PAD = 2;

bool Touch(const ScreenRect& a, const ScreenRect& b, int gap) {
    return a.X - gap < b.X + b.W && b.X - gap < a.X + a.W && a.Y - gap < b.Y + b.H &&
           b.Y - gap < a.Y + a.H;
}
ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
    const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
    const int x1 = std::max(a.X + a.W, b.X + b.W), y1 = std::max(a.Y + a.H, b.Y + b.H);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The whole pixels bounds reach into, padded, inside a target `width` x `height` (no wider than
// zero when they reach none).
ScreenRect Padded(float x0, float y0, float x1, float y1, int width, int height) {
    const int l = std::max(0, static_cast<int>(std::floor(x0)) - PAD);
    const int t = std::max(0, static_cast<int>(std::floor(y0)) - PAD);
    const int r = std::min(width, static_cast<int>(std::ceil(x1)) + PAD);
    const int b = std::min(height, static_cast<int>(std::ceil(y1)) + PAD);
    return {l, t, r - l, b - t};
}

// Rects that touch or overlap become one, until none do.
void MergeTouching(std::vector<ScreenRect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!Touch(rects[i], rects[j], MERGE_GAP)) continue;
                rects[i] = Union(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer) : _renderer(renderer) {
    // A GPU filters a stretched texture its own way: only SDL's software renderer stretches with
    // SDL_SoftStretchLinear, which is what a kept stretched copy is made with.
    SDL_RendererInfo info{};
    _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Presenter::Present(const std::vector<DrawItem>& items, Color background, int width, int height,
                        Batcher& batcher, DrawStats& stats) {
    _screenWidth = width;
    _screenHeight = height;
    _drawnRects.clear();
    bool full = true;
    if (_partial) {
        _current.clear();
        _currentSeen.clear();
        _previousAtKnown = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const Seen seen = SeenOf(items[i], batcher.RectFastPath());
            const Drawn* kept = _havePrevious ? Unchanged(i, seen) : nullptr;
            _current.push_back(kept ? *kept
                                    : Describe(items[i], batcher.RectFastPath(), seen.Looks));
            _currentSeen.push_back(seen);
        }
        full = !ChangedRects(_current, width, height, _drawnRects);
        _previous.swap(_current);
        _previousSeen.swap(_currentSeen);
        _havePrevious = true;
        _previousWidth = width;
        _previousHeight = height;
    }
    stats.Full = full;
    FrameActivity& activity = FrameActivity::Current();
    activity.FullRedraw = full;
    activity.Graphics += static_cast<uint32_t>(items.size());
    activity.ChangedRects = static_cast<uint32_t>(_drawnRects.size());
    double changed = 0;
    for (const ScreenRect& r : _drawnRects) changed += static_cast<double>(r.W) * r.H;
    activity.ChangedShare =
        width > 0 && height > 0 ? changed / (static_cast<double>(width) * height) : 0;
    if (full) {
        _drawnRects.assign(1, ScreenRect{0, 0, width, height});
        DrawItems(items, background, nullptr, batcher, stats);
    } else {
        for (const ScreenRect& r : _drawnRects) DrawItems(items, background, &r, batcher, stats);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Presenter::DrawItems(const std::vector<DrawItem>& items, Color background,
                          const ScreenRect* only, Batcher& batcher, DrawStats& stats) {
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
    batcher.Begin(_screenWidth, _screenHeight, stats);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!only) {
            batcher.Draw(item.Target, item.Alpha, item.Area);
            continue;
        }
        const Drawn& d = _previous[i];  // this frame's, swapped in
        if (d.X1 <= only->X || d.X0 >= only->X + only->W || d.Y1 <= only->Y ||
            d.Y0 >= only->Y + only->H)
            continue;
        batcher.Draw(item.Target, item.Alpha, item.Area.Within(area),
                     d.Stretched ? RectBlits::KeptRowsOnly : RectBlits::Allowed);
    }
    batcher.Flush();
}

static uint64_t TexturesOf(Graphic* graphic) {
    // A glyph added to an atlas page changes no texel already drawn: the page's generation, not
    // its version, so the labels on it are not all drawn again when the countdown shows a new
    // digit.
    uint64_t digest = 0;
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
        addTexture(graphic->MainTexture());
    }
    return digest;
}

Presenter::Seen Presenter::SeenOf(const DrawItem& item, bool rectFastPath) const {
    Seen seen;
    seen.Target = item.Target;
    seen.Mesh = item.Target->MeshSerial();
    for (const Transform* t = item.Target->GetTransform(); t; t = t->GetParent())
        seen.Placement = Mix(seen.Placement, t->LocalSerial());
    uint64_t looks = Mix(Bits(item.Alpha), TexturesOf(item.Target));
    if (item.Area.Active) {
        const Rect& a = item.Area.Area;
        looks = Mix(looks, Bits(a.x) << 32 | Bits(a.y));
        looks = Mix(looks, Bits(a.width) << 32 | Bits(a.height));
    }
    looks = Mix(looks, uint64_t(uint32_t(_screenWidth)) << 32 | uint32_t(_screenHeight));
    seen.Looks = Mix(looks, rectFastPath ? 1 : 0);
    return seen;
}

const Presenter::Drawn* Presenter::Unchanged(size_t index, const Seen& seen) {
    if (index >= _previousSeen.size() || _previousSeen[index].Target != seen.Target) {
        if (!_previousAtKnown) {
            _previousAt.clear();
            for (size_t i = 0; i < _previousSeen.size(); ++i)
                _previousAt.emplace(_previousSeen[i].Target, i);
            _previousAtKnown = true;
        }
        const auto found = _previousAt.find(seen.Target);
        if (found == _previousAt.end()) return nullptr;
        index = found->second;
    }
    return _previousSeen[index] == seen ? &_previous[index] : nullptr;
}

Presenter::Drawn Presenter::Describe(const DrawItem& item, bool rectFastPath,
                                     uint64_t looks) const {
    Drawn d;
    Graphic* graphic = item.Target;
    const Mesh& mesh = graphic->GetMesh();
    const Transform* t = graphic->GetTransform();
    const Matrix4x4 m = t ? t->LocalToWorldMatrix() : Matrix4x4::Identity();
    const float h = static_cast<float>(_screenHeight);
    uint64_t digest = Mix(looks, mesh.Indices.size());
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
    // `looks` holds the alpha, the textures and the clip.
    if (!detail::ComponentAs<Text>(graphic)) {
        const std::shared_ptr<Texture> main = graphic->MainTexture();
        d.TakeWhole = rectFastPath && main && main != Texture::White();
    }
    if (item.Area.Active) {
        const Rect& a = item.Area.Area;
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

void Presenter::AddUnmatched(const std::vector<const Drawn*>& these,
                             const std::vector<const Drawn*>& others, int width, int height,
                             std::vector<ScreenRect>& out) {
    std::unordered_map<uint64_t, int> counts;
    for (const Drawn* d : others) ++counts[d->Digest];
    for (const Drawn* d : these) {
        if (auto it = counts.find(d->Digest); it != counts.end() && it->second > 0) {
            --it->second;
            continue;
        }
        if (d->X1 <= d->X0 || d->Y1 <= d->Y0) continue;
        const ScreenRect r = Padded(d->X0, d->Y0, d->X1, d->Y1, width, height);
        if (r.W > 0 && r.H > 0) out.push_back(r);
    }
}

bool Presenter::Settle(std::vector<ScreenRect>& out, const std::vector<Drawn>& now, int width,
                       int height) {
    // Rects that touch or overlap become one; a small picture a rect cuts is taken in whole,
    // which may make it touch another; until nothing changes (or it has grown too big).
    for (int round = 0; round < 8; ++round) {
        MergeTouching(out);
        bool grown = false;
        for (ScreenRect& r : out) {
            for (const Drawn& d : now) {
                if (!d.TakeWhole || d.X1 <= d.X0) continue;
                const ScreenRect whole = Padded(d.X0, d.Y0, d.X1, d.Y1, width, height);
                if (!Touch(r, whole, 0)) continue;
                const ScreenRect grownRect = Union(r, whole);
                if (grownRect == r) continue;
                r = grownRect;
                grown = true;
            }
        }
        if (!grown) return true;
    }
    return false;
}

bool Presenter::ChangedRects(const std::vector<Drawn>& now, int width, int height,
                             std::vector<ScreenRect>& out) const {
    out.clear();
    if (!_havePrevious || width != _previousWidth || height != _previousHeight) return false;
    // A graphic drawn as it was, where it was in the order, is left alone; the others are
    // matched by digest (a graphic that moved in the order), and what is left of both frames is
    // drawn again.
    const size_t common = std::min(now.size(), _previous.size());
    std::vector<const Drawn*> nowLeft, beforeLeft;
    for (size_t i = 0; i < common; ++i) {
        if (now[i].Digest == _previous[i].Digest) continue;
        nowLeft.push_back(&now[i]);
        beforeLeft.push_back(&_previous[i]);
    }
    for (size_t i = common; i < now.size(); ++i) nowLeft.push_back(&now[i]);
    for (size_t i = common; i < _previous.size(); ++i) beforeLeft.push_back(&_previous[i]);
    AddUnmatched(nowLeft, beforeLeft, width, height, out);
    AddUnmatched(beforeLeft, nowLeft, width, height, out);
    if (out.empty()) {
        // The same graphics in another order: what covers what may have changed.
        return nowLeft.empty() && beforeLeft.empty();
    }
    if (!Settle(out, now, width, height)) return false;
    double area = 0;
    for (const ScreenRect& r : out) area += static_cast<double>(r.W) * r.H;
    return out.size() <= MAX_RECTS && area <= MAX_SHARE * width * height;
}

}  // namespace engine
