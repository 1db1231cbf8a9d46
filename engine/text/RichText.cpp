/*
 * Turns a label's UTF-8 text into a flat list of styled units and reads the values that tags
 * carry. Parse decodes the text, then walks it once: a recognised tag changes the style stacks or
 * stands for a quad, and its characters go out as markup; the rest goes out as glyphs stamped with
 * the style then in force. Parse and Utf16Length share one decoder, so the number of units equals
 * Utf16Length of the same text. That holds only while each consumed character is also pushed,
 * markup included.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "engine/core/NumberText.h"

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

struct NamedColor {
    const char* Name;
    uint32_t Rgb;
};

// Compared exactly, so a name matches only in lower case: "red" is found, "Red" is not.
constexpr NamedColor COLOR_NAMES[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of equal quotes. A lone or mismatched quote stays in the value, which then fails
// to read as a number or colour.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A number, optionally followed by '%' (a fraction of `base`).
bool ParseAmount(std::string_view v, float base, float& out) {
    v = Unquote(v);
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    if (v.empty()) return false;
    float value = 0;
    auto [ptr, ec] = ParseNumber(v.data(), v.data() + v.size(), value);
    // The whole value must be a number: "12px" and "-3" are refused, and `out` keeps its old
    // value.
    if (ec != std::errc() || ptr != v.data() + v.size() || value < 0) return false;
    // With a base of 20, "50%" gives 10 while "50" gives 50.
    out = percent ? base * value / 100.0f : value;
    return true;
}

// The tag's content between '<' and '>' as ASCII, or empty when it holds anything else.
std::string TagText(const std::u32string& cps, size_t open, size_t close) {
    // One byte per code point. The placeholder is neither a digit, a blank nor '=', so a foreign
    // character in a key or number makes the tag fail instead of being misread.
    std::string s;
    s.reserve(close - open);
    for (size_t i = open + 1; i < close; ++i) {
        // Names inside quads may be any text; keep other characters as a placeholder byte.
        s += cps[i] < 0x80 ? static_cast<char>(cps[i]) : '\x7f';
    }
    return s;
}

struct Style {
    bool Bold = false;
    bool Italic = false;
    // Stacks, so that a closing tag brings back the value of the tag around it. Empty means the
    // label's own colour or size.
    std::vector<Color> Colors;
    std::vector<float> Sizes;
    // Counts rather than flags: with two bold tags open, the first closing tag leaves the text
    // bold.
    int BoldDepth = 0;
    int ItalicDepth = 0;
};

struct QuadSpec {
    float Size = 0;
    float Width = 1;
    float Height = 1;
    bool HasUV = false;
    Rect UV{0, 0, 1, 1};
};

// Attributes "key=value key=value" of a quad tag; false when it is not a quad tag.
bool ParseQuad(std::string_view tag, float currentSize, QuadSpec& q) {
    if (!tag.starts_with("quad")) return false;
    tag.remove_prefix(4);
    if (!tag.empty() && tag.back() == '/') tag.remove_suffix(1);
    // The name must end here, so a tag such as "quadrant" stays ordinary text. A bare "quad"
    // passes and takes the current size with width and height 1.
    if (!tag.empty() && tag.front() != ' ') return false;
    q.Size = currentSize;
    float x = 0, y = 0, w = 1, h = 1;
    bool anyUV = false;
    while (!tag.empty()) {
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        if (tag.empty()) break;
        const size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = tag.substr(0, eq);
        tag.remove_prefix(eq + 1);
        size_t end = 0;
        if (key == "name") {
            // A name may hold blanks: it runs up to the next attribute.
            end = tag.size();
            for (const char* next : {" size=", " width=", " height=", " x=", " y=", " material="}) {
                end = std::min(end, tag.find(next));
            }
            while (end > 0 && end == tag.size() && tag[end - 1] == ' ') --end;
        } else if (!tag.empty() && (tag.front() == '"' || tag.front() == '\'')) {
            // The search starts behind the opening quote, and the value keeps both quotes;
            // ParseAmount takes them off. An unclosed quote refuses the whole tag.
            end = tag.find(tag.front(), 1);
            if (end == std::string_view::npos) return false;
            ++end;
        } else {
            end = tag.find(' ');
            if (end == std::string_view::npos) end = tag.size();
        }
        const std::string_view value = tag.substr(0, end);
        tag.remove_prefix(end);
        float v = 0;
        if (key == "name" || key == "material") continue;
        // Only size is relative to the text around it: "150%" in text of size 20 gives 30, while a
        // width of "50%" gives 0.5.
        if (!ParseAmount(value, key == "size" ? currentSize : 1.0f, v)) return false;
        if (key == "size") q.Size = v;
        else if (key == "width") w = v;
        else if (key == "height") h = v;
        else if (key == "x") {
            x = v;
            anyUV = true;
        } else if (key == "y") {
            y = v;
            anyUV = true;
        } else return false;
    }
    // Width becomes a ratio to the height: width 0.5 and height 0.25 give a quad twice as wide as
    // its size. A height of zero would divide by zero, so the width is then taken as it is.
    q.Width = h > 0 ? w / h : w;
    q.Height = h;
    // Naming x or y is what marks a texture region; width and height alone just shape the reserved
    // room.
    q.HasUV = anyUV;
    q.UV = {x, y, w, h};
    return true;
}

}  // namespace

namespace {

// The code point that starts at byte `i` of `s`, and how many bytes it takes; an invalid byte
// reads as U+FFFD and takes one. Overlong forms, surrogates and values past U+10FFFF are not
// characters.
char32_t NextCodePoint(std::string_view s, size_t i, size_t& bytes) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    bytes = 1;
    if (c < 0x80) return c;
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead. For E2 82 AC the length is 3, and the payload bits 2, 02 and 2C join to
    // U+20AC.
    const int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
        ok = false;
    // `bytes` is still 1 here, so decoding resumes at the very next byte. A text that ends after
    // E2 82 gives two replacement characters, and a valid character behind a broken one is not
    // swallowed.
    if (!ok) return REPLACEMENT;
    bytes = static_cast<size_t>(len);
    return cp;
}

}  // namespace

std::u32string RichText::DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so this is enough room.
    out.reserve(s.size());
    for (size_t i = 0, bytes = 0; i < s.size(); i += bytes)
        out.push_back(NextCodePoint(s, i, bytes));
    return out;
}

size_t RichText::Utf16Length(std::string_view s) {
    // Counted without decoding into a string: the rich-text label asks for it for every part.
    size_t units = 0;
    // Must step exactly as DecodeUtf8 does, or offsets counted here drift from Parse's unit
    // indices.
    for (size_t i = 0, bytes = 0; i < s.size(); i += bytes)
        units += NextCodePoint(s, i, bytes) >= 0x10000 ? 2 : 1;
    return units;
}

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        uint32_t digits[8] = {};
        for (size_t i = 0; i < hex.size(); ++i) {
            const int d = HexDigit(hex[i]);
            if (d < 0) return false;
            digits[i] = static_cast<uint32_t>(d);
        }
        auto channel = [&](int i) {
            // A single digit is doubled by multiplying with 17: F is 255 and 8 is 136, the same as
            // FF and 88 in the long form.
            return hex.size() <= 4 ? (digits[i] * 17) / 255.0f
                                   : (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        };
        const bool alpha = hex.size() == 4 || hex.size() == 8;
        out = {channel(0), channel(1), channel(2), alpha ? channel(3) : 1.0f};
        return true;
    }
    for (const auto& named : COLOR_NAMES) {
        if (value == named.Name) {
            out = Color::FromHex(named.Rgb);
            return true;
        }
    }
    return false;
}

std::vector<TextUnit> RichText::Parse(std::string_view text, float baseSize, bool rich) {
    const std::u32string cps = DecodeUtf8(text);
    std::vector<TextUnit> units;
    units.reserve(cps.size() + cps.size() / 8);
    Style st;

    // Stamps a unit with the style at the moment of the call, so a tag has to change the stacks
    // before the text behind it is pushed.
    auto current = [&](TextUnit::Kind kind, char32_t cp) {
        TextUnit u;
        u.Type = kind;
        u.Codepoint = cp;
        u.Bold = st.BoldDepth > 0;
        u.Italic = st.ItalicDepth > 0;
        u.HasColor = !st.Colors.empty();
        if (u.HasColor) u.Tint = st.Colors.back();
        u.Size = st.Sizes.empty() ? baseSize : st.Sizes.back();
        return u;
    };
    auto push = [&](TextUnit u) {
        const char32_t cp = u.Codepoint;
        units.push_back(u);
        // Characters past U+FFFF take two UTF-16 units. The second is a copy with the same style
        // and code point, told apart by its type alone.
        if (cp >= 0x10000) {
            u.Type = TextUnit::Kind::Trail;
            units.push_back(u);
        }
    };
    auto pushMarkup = [&](size_t from, size_t to) {
        for (size_t k = from; k <= to; ++k) push(current(TextUnit::Kind::Markup, cps[k]));
    };

    size_t i = 0;
    while (i < cps.size()) {
        if (rich && cps[i] == U'<') {
            // Another '<' ends the search too, so in "a < b" followed by a real tag the first '<'
            // is drawn and the tag is still found.
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != U'>' && cps[close] != U'<') ++close;
            if (close < cps.size() && cps[close] == U'>') {
                const std::string tag = TagText(cps, i, close);
                // Taken before this tag changes anything, so percentages build on the enclosing
                // size: 50% inside 50% of a base of 20 gives 5.
                const float size = st.Sizes.empty() ? baseSize : st.Sizes.back();
                bool handled = true;
                Color c;
                float v = 0;
                QuadSpec q;
                if (tag == "b") {
                    ++st.BoldDepth;
                } else if (tag == "/b" && st.BoldDepth > 0) {
                    --st.BoldDepth;
                } else if (tag == "i") {
                    ++st.ItalicDepth;
                } else if (tag == "/i" && st.ItalicDepth > 0) {
                    --st.ItalicDepth;
                } else if (tag.starts_with("color=") &&
                           ParseColor(std::string_view(tag).substr(6), c)) {
                    st.Colors.push_back(c);
                } else if (tag == "/color" && !st.Colors.empty()) {
                    st.Colors.pop_back();
                } else if (tag.starts_with("size=") &&
                           ParseAmount(std::string_view(tag).substr(5), size, v)) {
                    st.Sizes.push_back(v);
                } else if (tag == "/size" && !st.Sizes.empty()) {
                    st.Sizes.pop_back();
                } else if (ParseQuad(tag, size, q)) {
                    // The opening '<' becomes the quad itself and the remaining characters markup,
                    // so the tag still fills one unit per UTF-16 unit. The style stacks stay
                    // untouched.
                    TextUnit head = current(TextUnit::Kind::Quad, cps[i]);
                    head.Size = q.Size;
                    head.QuadWidth = q.Width;
                    head.QuadHasUV = q.HasUV;
                    head.QuadUV = q.UV;
                    push(head);
                    pushMarkup(i + 1, close);
                    i = close + 1;
                    continue;
                } else {
                    // Also reached by a closing tag with nothing open and by a bad colour or size;
                    // the characters are then drawn as typed, starting with the '<' below.
                    handled = false;
                }
                if (handled) {
                    pushMarkup(i, close);
                    i = close + 1;
                    continue;
                }
            }
        }
        push(current(TextUnit::Kind::Glyph, cps[i]));
        ++i;
    }
    return units;
}

}  // namespace engine
