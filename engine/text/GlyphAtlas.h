#pragma once
// Rendered glyphs packed into texture pages (512 px wide, RGBA, shelf by shelf) that all labels
// share. A glyph is rendered once per face and pixel size, on first use. A page starts 128 rows
// tall and doubles its height, up to 512, when it fills; a page is added when the last one is
// full at that height, so a screen with few labels holds one small page. Glyph coordinates are
// given in a 512 × 512 page (Texture::UVHeight), so a page that grows keeps every label's mesh.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/image/Texture.h"

namespace engine {

struct GlyphInfo {
    int Page = -1;     // -1: nothing to draw (a blank, or no room left)
    int X = 0, Y = 0;  // top-left in the page, in pixels
    int Width = 0, Height = 0;
    int Left = 0, Top = 0;  // from the pen and the baseline (up) to the bitmap's corner
    bool Colored = false;   // emoji: drawn in their own colours, not tinted
};

class GlyphAtlas {
public:
    static GlyphAtlas& Instance();

    // The glyph of `cp` in a face at a pixel size, rendered and packed when first asked for.
    const GlyphInfo& Get(int face, int pixelSize, char32_t cp);
    const std::shared_ptr<Texture>& Page(int index) const { return _pages[index]; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    // The first page: its top-left texels stay clear, for quads that must draw nothing.
    const std::shared_ptr<Texture>& FirstPage();
    // Forgets every glyph and lets go of every page, as at start: the next glyph opens a page of
    // FIRST_PAGE_HEIGHT rows. Labels built before hold pages no longer in the atlas and must be
    // built again. The atlas lives as long as the process, so a run that looks at how the pages
    // fill starts from here.
    void Clear();

    static constexpr int PAGE_EDGE = 512;                    // pixels on each side of a full page
    static constexpr int FIRST_PAGE_HEIGHT = PAGE_EDGE / 4;  // rows of a page when opened
    static constexpr int MAX_PAGES = 16;
    static constexpr int CLEAR_TEXELS = 2;

private:
    GlyphAtlas() = default;
    bool Place(int w, int h, int& page, int& x, int& y);
    void AddPage();
    // Page `index` drawn from the glyphs placed on it.
    std::vector<uint8_t> RenderPage(int index) const;

    struct Shelf {
        int Y = 0, Height = 0, X = 0;
    };
    struct PageState {
        std::vector<Shelf> Shelves;
        int NextY = 0;
        int Height = FIRST_PAGE_HEIGHT;  // rows now, up to PAGE_EDGE
    };
    std::vector<std::shared_ptr<Texture>> _pages;
    std::vector<PageState> _state;
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    bool _fullReported = false;
    uint64_t _clears = 0;
};

}  // namespace engine
