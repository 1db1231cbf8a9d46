#pragma once
// Lays a label's text out and builds its mesh: exactly four vertices per UTF-16 code unit of
// the text, markup included, in text order (quad corners top-left, top-right, bottom-right,
// bottom-left). Lines wrap where the language's line-break rules allow (ICU): Chinese and
// Japanese between characters, Korean and the alphabetic scripts between words. Markup, blanks,
// line breaks and the second half of a surrogate pair get four vertices on one point, which draw
// nothing. Lines cut off by truncation get no vertices (the first line is never cut off).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Mesh.h"
#include "engine/image/Texture.h"
#include "engine/text/FontAsset.h"
#include "engine/text/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    FontAsset Font = FontAsset::NotoSans();
    FontStyle Style = FontStyle::Normal;
    int FontSize = 44;
    float LineSpacing = 1;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
    bool RichText = true;
    // The language of the text ("ja", "de", "zh-tw"): it picks the line-break rules.
    std::string Language = "en";
    bool BestFit = false;
    int MinSize = 10;
    int MaxSize = 40;
    Color Tint = Color::White();
    // Screen pixels per label unit: glyphs are rendered at FontSize × PixelScale pixels.
    float PixelScale = 1;
    // Texture sampled by quad tags that name a region (x, y, width, height). Other quads only
    // reserve their room: their corners span it but no triangle draws it.
    std::shared_ptr<Texture> QuadTexture;
};

// A stretch of the mesh's indices that samples one texture.
struct TextRun {
    std::shared_ptr<Texture> Source;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
};

// How a label's text sits in its rect. The text fits when every line shows inside the rect and
// no word is broken: lines cut off by truncation, a word wider than the line (wrapped inside
// itself), a line past the rect's side or lines past its bottom all mean it does not.
struct TextFit {
    int Size = 0;           // the font size laid out (the best-fit size with best fit)
    size_t Lines = 0;       // lines the text takes
    size_t ShownLines = 0;  // lines drawn: truncation drops those below the rect
    int CutWords = 0;       // line breaks inside a word
    bool Wider = false;     // a line runs past the rect's side
    bool Taller = false;    // the lines drawn run past the rect's bottom
    bool Fits() const { return ShownLines == Lines && CutWords == 0 && !Wider && !Taller; }
};

class TextGenerator {
public:
    // Fills `mesh` (cleared first) for `text` laid out in `bounds` (the label's local rect).
    // Returns the font size used (differs from FontSize with best fit).
    static int Build(std::string_view text, const TextSettings& settings, Rect bounds, Mesh& mesh,
                     std::vector<TextRun>& runs);
    // How `text` fits `bounds`, laid out exactly as Build lays it out.
    static TextFit Fit(std::string_view text, const TextSettings& settings, Rect bounds);
    // Width and height in label units: on one line per paragraph (wrapWidth < 0) or wrapped.
    static Vector2 Measure(std::string_view text, const TextSettings& settings, float wrapWidth);
};

}  // namespace engine
