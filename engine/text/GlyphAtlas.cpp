#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

namespace engine {
namespace {
constexpr int PADDING = 1;
}

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::AddPage() {
    // The renderer's copy of a page is the only one: the page is rendered again from its glyphs
    // when it is needed whole, and each new glyph reaches the renderer as a block of its own.
    const int index = static_cast<int>(_pages.size());
    _pages.push_back(Texture::FromSource(
        PAGE_EDGE, FIRST_PAGE_HEIGHT, "glyphs-" + std::to_string(index),
        [this, index, round = _clears] {
            // A page let go by Clear is read as clear.
            return round == _clears ? RenderPage(index) : std::vector<uint8_t>{};
        },
        Texture::Initial::Clear));
    _pages.back()->SetUVHeight(PAGE_EDGE);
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

std::vector<uint8_t> GlyphAtlas::RenderPage(int index) const {
    std::vector<uint8_t> px(static_cast<size_t>(PAGE_EDGE) * _state[index].Height * 4, 0);
    for (const auto& [key, info] : _glyphs) {
        if (info.Page != index) continue;
        GlyphBitmap bmp;
        const int face = static_cast<int>((key >> 48) & 0xFFFF);
        const int pixelSize = static_cast<int>((key >> 32) & 0xFFFF);
        const auto cp = static_cast<char32_t>(key & 0xFFFFFFFF);
        if (!FontLibrary::Instance().Render(face, pixelSize, cp, bmp) || bmp.Width != info.Width ||
            bmp.Height != info.Height) {
            continue;
        }
        for (int row = 0; row < bmp.Height; ++row) {
            std::copy_n(&bmp.Rgba[static_cast<size_t>(row) * bmp.Width * 4], bmp.Width * 4,
                        &px[(static_cast<size_t>(info.Y + row) * PAGE_EDGE + info.X) * 4]);
        }
    }
    return px;
}

void GlyphAtlas::Clear() {
    ++_clears;
    _glyphs.clear();
    _pages.clear();
    _state.clear();
    _fullReported = false;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + PADDING > PAGE_EDGE || h + PADDING > PAGE_EDGE) return false;
    if (_pages.empty()) AddPage();
    for (size_t p = 0;; ++p) {
        if (p == _pages.size()) {
            if (static_cast<int>(_pages.size()) >= MAX_PAGES) return false;
            AddPage();
        }
        PageState& st = _state[p];
        // The lowest shelf that is tall enough without wasting more than half of it.
        Shelf* best = nullptr;
        for (auto& s : st.Shelves) {
            if (s.Height >= h && s.Height <= h * 2 + 4 && s.X + w + PADDING <= PAGE_EDGE &&
                (!best || s.Height < best->Height))
                best = &s;
        }
        // A page that is not yet full height grows before a shelf is opened on another one.
        while (!best && st.NextY + h + PADDING > st.Height && st.Height < PAGE_EDGE) {
            st.Height = std::min(PAGE_EDGE, st.Height * 2);
            _pages[p]->GrowHeight(st.Height);
        }
        if (!best && st.NextY + h + PADDING <= st.Height) {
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
            _pages[info.Page]->Write(info.X, info.Y, bmp.Width, bmp.Height, bmp.Rgba.data());
        } else {
            info.Page = -1;
            if (!_fullReported) {
                _fullReported = true;
                Log::Warning("Glyph atlas is full (", MAX_PAGES, " pages of ", PAGE_EDGE,
                             " px); further characters are not drawn");
            }
        }
    }
    return _glyphs.emplace(key, info).first->second;
}

}  // namespace engine
