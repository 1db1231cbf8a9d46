/*
 * Packs rendered glyphs into shared square texture pages and remembers where each one went. A
 * lookup in Get that misses renders through FontLibrary, asks Place for room and copies the pixels
 * in; later lookups return the stored entry. Place fills pages shelf by shelf, adding a page when
 * the existing ones have no room, up to MAX_PAGES. Space is given back only by Clear, which
 * empties everything at once.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {
constexpr int PADDING = 1;
}

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

// _pages and _state grow together, so one index serves both.
void GlyphAtlas::AddPage() {
    _pages.push_back(
        std::make_shared<Texture>(PAGE_SIZE, PAGE_SIZE, "glyphs-" + std::to_string(_pages.size())));
    PageState st;
    // The first shelf starts after the clear texels at the top-left corner.
    st.Shelves.push_back({0, CLEAR_TEXELS, CLEAR_TEXELS + PADDING});
    st.NextY = CLEAR_TEXELS + PADDING;
    _state.push_back(st);
}

const std::shared_ptr<Texture>& GlyphAtlas::FirstPage() {
    if (_pages.empty()) AddPage();
    return _pages[0];
}

// The page textures are kept and wiped, so pointers to them stay good, but glyph positions and
// references handed out earlier do not.
void GlyphAtlas::Clear() {
    _glyphs.clear();
    for (size_t i = 0; i < _pages.size(); ++i) {
        auto& px = _pages[i]->MutablePixels();
        std::fill(px.begin(), px.end(), 0);
        _state[i] = {};
        _state[i].Shelves.push_back({0, CLEAR_TEXELS, CLEAR_TEXELS + PADDING});
        _state[i].NextY = CLEAR_TEXELS + PADDING;
    }
    _fullReported = false;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + PADDING > PAGE_SIZE || h + PADDING > PAGE_SIZE) return false;
    if (_pages.empty()) AddPage();
    for (size_t p = 0;; ++p) {
        if (p == _pages.size()) {
            if (static_cast<int>(_pages.size()) >= MAX_PAGES) return false;
            AddPage();
        }
        // Taken only after AddPage, whose push into _state could move the entries.
        PageState& st = _state[p];
        // The lowest shelf that is tall enough without wasting more than half of it.
        Shelf* best = nullptr;
        for (auto& s : st.Shelves) {
            // For h = 20 this accepts shelves 20 to 44 pixels high; a taller one is left for
            // bigger glyphs.
            if (s.Height >= h && s.Height <= h * 2 + 4 && s.X + w + PADDING <= PAGE_SIZE &&
                (!best || s.Height < best->Height))
                best = &s;
        }
        if (!best && st.NextY + h + PADDING <= PAGE_SIZE) {
            // The shelf's height is fixed by the glyph that opens it.
            st.Shelves.push_back({st.NextY, h, 0});
            st.NextY += h + PADDING;
            best = &st.Shelves.back();
        }
        if (best) {
            page = static_cast<int>(p);
            x = best->X;
            y = best->Y;
            best->X += w + PADDING;
            return true;
        }
    }
}

const GlyphInfo& GlyphAtlas::Get(int face, int pixelSize, char32_t cp) {
    // Face and size take 16 bits each above the 32-bit character: face 2, size 32, 'A' gives
    // 0x0002002000000041.
    const uint64_t key = (static_cast<uint64_t>(face & 0xFFFF) << 48) |
                         (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | cp;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    GlyphInfo info;
    GlyphBitmap bmp;
    if (FontLibrary::Instance().Render(face, pixelSize, cp, bmp) && bmp.Width > 0) {
        info.Width = bmp.Width;
        info.Height = bmp.Height;
        info.Left = bmp.Left;
        info.Top = bmp.Top;
        info.Colored = bmp.Colored;
        if (Place(bmp.Width, bmp.Height, info.Page, info.X, info.Y)) {
            // Placed in a free part of the page, padded away from the glyphs already there.
            Texture& tex = *_pages[info.Page];
            auto& px = tex.MutableUnshownPixels();
            for (int row = 0; row < bmp.Height; ++row) {
                std::copy_n(&bmp.Rgba[static_cast<size_t>(row) * bmp.Width * 4], bmp.Width * 4,
                            &px[(static_cast<size_t>(info.Y + row) * PAGE_SIZE + info.X) * 4]);
            }
        } else {
            // The glyph keeps its measurements but has no page.
            info.Page = -1;
            if (!_fullReported) {
                _fullReported = true;
                Log::Warning("Glyph atlas is full (", MAX_PAGES, " pages of ", PAGE_SIZE,
                             " px); further characters are not drawn");
            }
        }
    }
    // Failures are stored too, so a glyph that did not render or fit is not tried again until
    // Clear.
    return _glyphs.emplace(key, info).first->second;
}

}  // namespace engine
