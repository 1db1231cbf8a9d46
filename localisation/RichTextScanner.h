#pragma once
// Finds the link tags and quad tags of a rich text in one pass each, without recursion and
// without backtracking, so any length of text is safe on any thread:
//   link  <a href=TARGET>TEXT</a>   TARGET: one or more characters, none of them '>' or a blank;
//                                   TEXT: anything, line breaks included, up to the first </a>
//   quad  <quad name=NAME size=N width=N />   NAME: anything, at least one character, up to the
//                                   first " size=" that a well-formed rest follows; N: digits
//                                   with at most one '.', ending in a digit, optionally then '%'
// Matches are found left to right and never overlap. Offsets are in bytes of the UTF-8 text.

#include <cstddef>
#include <string_view>
#include <vector>

namespace MultiLanguage {

struct TextSpan {
    size_t Start = 0;
    size_t Length = 0;
    size_t End() const { return Start + Length; }
    bool operator==(const TextSpan&) const = default;
};

struct LinkMatch {
    TextSpan Whole;   // from '<' of the opening tag to '>' of </a>
    TextSpan Target;  // group 1
    TextSpan Text;    // group 2
    TextSpan Close;   // group 3, the closing tag
    bool operator==(const LinkMatch&) const = default;
};

struct QuadMatch {
    TextSpan Whole;
    TextSpan Name;   // group 1
    TextSpan Size;   // group 2
    TextSpan Width;  // group 3
    bool operator==(const QuadMatch&) const = default;
};

class RichTextScanner {
public:
    static std::vector<LinkMatch> FindLinks(std::string_view text);
    static std::vector<QuadMatch> FindQuads(std::string_view text);
    // UTF-16 code units of UTF-8 text, counted as the text label reads it (an invalid byte is
    // one replacement character).
    static size_t Utf16Units(std::string_view text);
};

}  // namespace MultiLanguage
