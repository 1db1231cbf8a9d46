#include "localisation/RichTextScanner.h"

#include "engine/text/RichText.h"

namespace MultiLanguage {
namespace {

constexpr std::string_view LINK_OPEN = "<a href=";
constexpr std::string_view LINK_CLOSE = "</a>";
constexpr std::string_view QUAD_OPEN = "<quad name=";
constexpr std::string_view QUAD_SIZE = " size=";
constexpr std::string_view QUAD_WIDTH = " width=";
constexpr std::string_view QUAD_END = " />";

// The blanks of the link target's class: space, tab, line feed, vertical tab, form feed, return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '%'; }

// digits, at most one '.', a digit last, then an optional '%'.
bool IsNumber(std::string_view v) {
    if (!v.empty() && v.back() == '%') v.remove_suffix(1);
    if (v.empty() || !IsDigit(v.back())) return false;
    bool dot = false;
    for (char c : v) {
        if (c == '.') {
            if (dot) return false;
            dot = true;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// A number at `at` (the longest run of number characters, which the literal after it must end).
bool ReadNumber(std::string_view text, size_t at, TextSpan& out) {
    size_t end = at;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    if (!IsNumber(text.substr(at, end - at))) return false;
    out = {at, end - at};
    return true;
}

struct QuadRest {
    size_t SizeAt;  // where " size=" begins
    TextSpan Size, Width;
    size_t End;
};

// " size=N width=N />" at `at`.
bool ReadQuadRest(std::string_view text, size_t at, QuadRest& out) {
    out.SizeAt = at;
    size_t k = at + QUAD_SIZE.size();
    if (!ReadNumber(text, k, out.Size)) return false;
    k = out.Size.End();
    if (text.substr(k, QUAD_WIDTH.size()) != QUAD_WIDTH) return false;
    k += QUAD_WIDTH.size();
    if (!ReadNumber(text, k, out.Width)) return false;
    k = out.Width.End();
    if (text.substr(k, QUAD_END.size()) != QUAD_END) return false;
    out.End = k + QUAD_END.size();
    return true;
}

}  // namespace

std::vector<LinkMatch> RichTextScanner::FindLinks(std::string_view text) {
    std::vector<LinkMatch> out;
    size_t from = 0;
    // The first "</a>" at or after an earlier body: still the first one for any later body
    // that does not pass it, so the text is searched for closing tags only once in all.
    size_t close = 0;
    bool searched = false;
    for (;;) {
        const size_t open = text.find(LINK_OPEN, from);
        if (open == std::string_view::npos) break;
        const size_t target = open + LINK_OPEN.size();
        size_t k = target;
        while (k < text.size() && text[k] != '>' && !IsBlank(text[k])) ++k;
        if (k == target || k >= text.size() || text[k] != '>') {
            from = open + 1;
            continue;
        }
        const size_t body = k + 1;
        if (!searched || close < body) {
            close = text.find(LINK_CLOSE, body);
            searched = true;
        }
        // Without a closing tag after it, no later opening tag can match either.
        if (close == std::string_view::npos) break;
        LinkMatch m;
        m.Whole = {open, close + LINK_CLOSE.size() - open};
        m.Target = {target, k - target};
        m.Text = {body, close - body};
        m.Close = {close, LINK_CLOSE.size()};
        out.push_back(m);
        from = m.Whole.End();
    }
    return out;
}

std::vector<QuadMatch> RichTextScanner::FindQuads(std::string_view text) {
    std::vector<QuadMatch> out;
    if (text.find(QUAD_OPEN) == std::string_view::npos) return out;
    // Every place where a well-formed rest of a tag begins, in text order. Each check reads only
    // the numbers after its own " size=", so all of them together read the text about once.
    std::vector<QuadRest> rests;
    for (size_t at = text.find(QUAD_SIZE); at != std::string_view::npos;
         at = text.find(QUAD_SIZE, at + 1)) {
        QuadRest rest;
        if (ReadQuadRest(text, at, rest)) rests.push_back(rest);
    }
    size_t next = 0;  // the first rest that may still serve
    size_t from = 0;
    for (;;) {
        const size_t open = text.find(QUAD_OPEN, from);
        if (open == std::string_view::npos) break;
        const size_t name = open + QUAD_OPEN.size();
        // The shortest name: the first rest after at least one character of it.
        while (next < rests.size() && rests[next].SizeAt < name + 1) ++next;
        if (next == rests.size()) break;
        const QuadRest& rest = rests[next];
        QuadMatch m;
        m.Whole = {open, rest.End - open};
        m.Name = {name, rest.SizeAt - name};
        m.Size = rest.Size;
        m.Width = rest.Width;
        out.push_back(m);
        from = rest.End;
    }
    return out;
}

size_t RichTextScanner::Utf16Units(std::string_view s) { return engine::RichText::Utf16Length(s); }

}  // namespace MultiLanguage
