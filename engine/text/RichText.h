#pragma once
// Reads a label's text into one unit per UTF-16 code unit, with the style that applies to it.
// Markup (<b>, <i>, <color=…>, <size=N>, <quad …/>) is recognised when well formed; its
// characters become units that draw nothing, except a quad's first character, which stands
// for the quad. A malformed or unknown tag is ordinary text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextUnit {
    enum class Kind : uint8_t {
        Glyph,   // a character that is drawn (or a space, a line break)
        Markup,  // part of a tag: draws nothing
        Quad,    // the first character of a quad tag: reserves the quad's room
        Trail,   // second half of a surrogate pair: draws nothing
    };
    Kind Type = Kind::Glyph;
    bool Bold = false;
    bool Italic = false;
    bool HasColor = false;
    char32_t Codepoint = 0;
    Color Tint{};    // the <color> in force, when HasColor
    float Size = 0;  // font size in the label's units
    // Quads only: width as a multiple of Size, and an optional texture region (in UV).
    float QuadWidth = 1;
    bool QuadHasUV = false;
    Rect QuadUV{0, 0, 1, 1};
};

class RichText {
public:
    // Splits `text`; with `rich` false every character is a glyph.
    static std::vector<TextUnit> Parse(std::string_view text, float baseSize, bool rich);

    // Code points of UTF-8 text; each invalid byte reads as U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
    static size_t Utf16Length(std::string_view text);

    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name (red, green, blue, white, black, yellow,
    // orange, cyan, magenta, grey, …), optionally in quotes.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
