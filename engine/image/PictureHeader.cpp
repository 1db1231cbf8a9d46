/*
 * Works out how large a PNG or SVG picture declares itself to be, and answers with a message when
 * something speaks against it, an empty string meaning nothing was found. A PNG's size is read at
 * fixed byte positions, an SVG's by scanning its text. SVG has two separate readers: a lenient one
 * feeds the pixel limit in Problem, which lets a picture of unknown size pass, while the strict
 * one behind SvgProblem turns down sizes it cannot read plainly. No state is kept between calls,
 * and the attribute helpers return views into the caller's text, which must outlive them.
 */
#include "engine/image/PictureHeader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/NumberText.h"

namespace engine {
namespace {

uint32_t ReadBE(const unsigned char* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 00 00 01 00 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The value of attribute `name` in `tag` (a whole word, not the end of "stroke-width").
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A match inside a longer name or a value is passed over and the search goes on one
        // character later.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t end = tag.find(tag[i], i + 1);
        // A value whose quote never closes ends the whole search, so a later attribute of the same
        // name is not tried.
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A length in pixels: a number, optionally "px"; other units (%, em, mm) say nothing here.
std::optional<double> Pixels(std::string_view text) {
    double value = 0;
    const auto [end, error] = ParseNumber(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    // The unit must follow the number directly: "24px" gives 24, but "24 px" leaves " px" and is
    // refused.
    const std::string_view unit = text.substr(static_cast<size_t>(end - text.data()));
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

// The decoder's white space (its isspace), and its attribute list's limit (127 attributes).
bool IsSvgSpace(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }
constexpr size_t MAX_SVG_ATTRIBUTES = 100;

// A number the decoder surely reads as itself: digits with an optional fraction, a sign when
// `signedNumber`, no exponent, no white space. The rest of `text` is left in it.
std::optional<double> PlainNumber(std::string_view& text, bool signedNumber) {
    // The scan settles how far the number reaches before anything is parsed; on failure `text` is
    // left untouched. "1e3" reads as 1 and leaves "e3", which both callers then refuse.
    size_t i = 0;
    if (signedNumber && i < text.size() && text[i] == '-') ++i;
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit must come before the point, so ".5" fails, and at most nine may; digits
    // of the fraction are not limited.
    if (i == digits || i - digits > 9) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == fraction) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = ParseNumber(text.data(), text.data() + i, value);
    // The parser must stop exactly where the scan did, or the two disagree about what the number
    // is.
    if (error != std::errc() || end != text.data() + i) return std::nullopt;
    text.remove_prefix(i);
    return value;
}

// The decoder's floats: anything under this may round to zero on the way.
constexpr double SMALLEST_SIDE = 1e-3;

bool PositivePixels(std::string_view text) {
    const auto value = PlainNumber(text, false);
    // PlainNumber has already cut the number off `text`, so the last test sees only the unit:
    // "24px" leaves "px".
    return value && *value >= SMALLEST_SIDE && (text.empty() || text == "px");
}

// The width and height of a view box of four plain numbers, or nullopt.
std::optional<PictureSize> PlainViewBox(std::string_view text) {
    // For "0 0 24 16" the four values are 0, 0, 24 and 16, giving 24 x 16. The sign is allowed for
    // the origin's sake; whether the sides are positive is left to the caller.
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            const size_t gap = text.find_first_not_of(" ,");
            // Zero means no separator after the last number, npos that no further number follows;
            // either way there are not four.
            if (gap == 0 || gap == std::string_view::npos) return std::nullopt;
            text.remove_prefix(gap);
        }
        const auto value = PlainNumber(text, true);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    if (!text.empty()) return std::nullopt;
    return PictureSize{values[2], values[3]};
}

// An empty optional means the attribute is absent, which differs from one present with an empty
// value: only an absent width or height falls back on the view box.
struct SvgElement {
    std::optional<std::string_view> Width, Height, ViewBox;
    size_t Attributes = 0;
};

// The attributes of a start tag's text after its name, read as the decoder reads them: a name
// up to white space or '=', its value between the next quote and the same quote again. Later
// values of the same name win, as they do in the decoder.
SvgElement ReadSvgAttributes(std::string_view tag) {
    SvgElement element;
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && IsSvgSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] == '/') break;
        const size_t nameStart = i;
        while (i < tag.size() && !IsSvgSpace(tag[i]) && tag[i] != '=') ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        // Steps over the '=' or white space that ended the name, then on to the next quote,
        // whatever lies between. In `a width="5"` the value 5 therefore goes to `a`, and no width
        // is recorded.
        if (i < tag.size()) ++i;
        while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i++];
        const size_t valueStart = i;
        while (i < tag.size() && tag[i] != quote) ++i;
        const std::string_view value = tag.substr(valueStart, i - valueStart);
        // An unclosed value runs to the end of the tag and is still counted and stored.
        if (i < tag.size()) ++i;
        ++element.Attributes;
        if (name == "width") element.Width = value;
        if (name == "height") element.Height = value;
        if (name == "viewBox") element.ViewBox = value;
    }
    return element;
}

}  // namespace

std::string PictureHeader::SvgProblem(std::string_view text) {
    // Only the text before the first NUL counts; without one, find returns npos and substr keeps
    // everything.
    text = text.substr(0, text.find('\0'));
    std::optional<SvgElement> svg;
    int svgElements = 0;
    bool defsFirst = false;
    bool inTag = false;
    size_t mark = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '<' met inside a tag does not start a new one; the tag runs on to the next '>'.
        if (!inTag && text[i] == '<') {
            inTag = true;
            mark = i + 1;
        } else if (inTag && text[i] == '>') {
            inTag = false;
            std::string_view tag = text.substr(mark, i - mark);
            while (!tag.empty() && IsSvgSpace(tag.front())) tag.remove_prefix(1);
            // End tags, processing instructions and declarations or comments are not elements.
            if (tag.empty() || tag.front() == '/' || tag.front() == '?' || tag.front() == '!') {
                continue;
            }
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && !IsSvgSpace(tag[nameEnd])) ++nameEnd;
            const std::string_view name = tag.substr(0, nameEnd);
            if (name == "defs" && svgElements == 0) defsFirst = true;
            if (name != "svg") continue;
            // Attributes are read from the first svg element alone; further ones only raise the
            // count, which is enough to refuse the text.
            if (++svgElements == 1) svg = ReadSvgAttributes(tag.substr(nameEnd));
        }
    }
    // Must come before `svg` is dereferenced below: it is set only once an svg element has been
    // met.
    if (svgElements != 1) return "it has " + std::to_string(svgElements) + " svg elements, not one";
    if (defsFirst) return "its svg element comes after a defs element";
    if (svg->Attributes > MAX_SVG_ATTRIBUTES) {
        return "its svg element has more than " + std::to_string(MAX_SVG_ATTRIBUTES) +
               " attributes";
    }
    const std::optional<PictureSize> box =
        svg->ViewBox ? PlainViewBox(*svg->ViewBox) : std::nullopt;
    // A given side is judged by itself, so width="100%" fails even beside a good view box. With no
    // width and a view box of "0 0 24 16", the width is taken as 24 and passes.
    const auto side = [&](const std::optional<std::string_view>& given, double fromBox,
                          const char* what) -> std::string {
        if (given ? PositivePixels(*given) : box && fromBox >= SMALLEST_SIDE) return {};
        return std::string("its ") + what + " is not a positive number of pixels" +
               (given ? "" : " (nor is its view box's)");
    };
    if (std::string problem = side(svg->Width, box ? box->Width : 0, "width"); !problem.empty()) {
        return problem;
    }
    return side(svg->Height, box ? box->Height : 0, "height");
}

std::optional<PictureSize> PictureHeader::PngSize(std::string_view head) {
    static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    // The length test comes first because the others read up to byte 16 and the size up to byte
    // 23: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width and height.
    if (head.size() < 24 || std::memcmp(bytes, SIGNATURE, 8) != 0 || head.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return PictureSize{static_cast<double>(ReadBE(bytes + 16)),
                       static_cast<double>(ReadBE(bytes + 20))};
}

std::optional<PictureSize> PictureHeader::SvgSize(std::string_view head) {
    size_t start = head.find("<svg");
    // Passes over longer element names that merely begin with "svg".
    while (start != std::string_view::npos && start + 4 < head.size() &&
           !std::isspace(static_cast<unsigned char>(head[start + 4]))) {
        start = head.find("<svg", start + 1);
    }
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = head.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = head.substr(start, end - start);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    // Both sides must be usable, or neither is: width="100%" with height="50" falls through to the
    // view box.
    if (width && height) {
        const auto w = Pixels(*width);
        const auto h = Pixels(*height);
        if (w && h) return PictureSize{*w, *h};
    }
    if (const auto box = Attribute(tag, "viewBox")) {
        double values[4] = {};
        const char* at = box->data();
        const char* last = box->data() + box->size();
        for (double& v : values) {
            while (at < last && (std::isspace(static_cast<unsigned char>(*at)) || *at == ',')) ++at;
            const auto [next, error] = ParseNumber(at, last, v);
            if (error != std::errc() || !std::isfinite(v)) return std::nullopt;
            at = next;
        }
        // The first two numbers are the origin, so "0 0 48 24" gives 48 x 24.
        return PictureSize{values[2], values[3]};
    }
    return std::nullopt;
}

std::string PictureHeader::Problem(std::string_view head, bool svg, int width, int height) {
    std::optional<PictureSize> size;
    if (svg) {
        // A size passed in replaces the declared one only when both sides are positive; otherwise
        // the SVG's own text decides.
        size = width > 0 && height > 0 ? PictureSize{double(width), double(height)} : SvgSize(head);
    } else {
        size = PngSize(head);
    }
    if (!size) return {};
    // The product is taken in double, so two large 32-bit sides cannot wrap round to a small
    // number. A picture of exactly the limit passes.
    if (size->Width * size->Height <= MAX_PIXELS) return {};
    char text[128];
    // An SVG side can print as hundreds of digits; snprintf then cuts the message to fit the
    // buffer and still terminates it.
    std::snprintf(text, sizeof text, "it declares %.0f x %.0f pixels, more than %.0f", size->Width,
                  size->Height, MAX_PIXELS);
    return text;
}

}  // namespace engine
