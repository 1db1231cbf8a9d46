/*
 * Reads the size a PNG or SVG declares in its opening text or bytes, without decoding the picture,
 * and words a message when the area exceeds MAX_PIXELS. Problem picks the reader by its `svg`
 * flag: PngSize reads fixed offsets, while SvgSize searches for the tag and prefers width and
 * height over viewBox. A size that can't be read is nullopt, which Problem answers with an empty
 * string, just as it does for a size within the limit.
 */
#include "engine/ui/PictureHeader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/NumberText.h"

namespace engine {
namespace {

uint32_t ReadBE(const unsigned char* p) {
    // Most significant byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The value of attribute `name` in `tag` (a whole word, not the end of "stroke-width").
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // Looks for the same quote that opened the value, so the other kind may appear inside it.
        const size_t end = tag.find(tag[i], i + 1);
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
    const std::string_view unit = text.substr(static_cast<size_t>(end - text.data()));
    // "100px" and "100" both give 100, while "100%" gives nothing and sends SvgSize on to the
    // viewBox.
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

}  // namespace

std::optional<PictureSize> PictureHeader::PngSize(std::string_view head) {
    static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    // The 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4).
    if (head.size() < 24 || std::memcmp(bytes, SIGNATURE, 8) != 0 || head.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return PictureSize{static_cast<double>(ReadBE(bytes + 16)),
                       static_cast<double>(ReadBE(bytes + 20))};
}

std::optional<PictureSize> PictureHeader::SvgSize(std::string_view head) {
    size_t start = head.find("<svg");
    // Whitespace must follow the name, so a longer tag name that merely begins with "svg" is
    // passed over.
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
    // Both lengths must be usable; one alone is not combined with the viewBox.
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
        // The first two numbers are the origin: "0 0 300 150" gives 300 x 150.
        return PictureSize{values[2], values[3]};
    }
    return std::nullopt;
}

std::string PictureHeader::Problem(std::string_view head, bool svg, int width, int height) {
    std::optional<PictureSize> size;
    if (svg) {
        // For an SVG, a size passed in by the caller replaces the declared one, but only when both
        // sides are positive.
        size = width > 0 && height > 0 ? PictureSize{double(width), double(height)} : SvgSize(head);
    } else {
        size = PngSize(head);
    }
    if (!size) return {};
    // Multiplied as doubles, so two large 32-bit sides can't overflow. Exactly MAX_PIXELS is still
    // accepted.
    if (size->Width * size->Height <= MAX_PIXELS) return {};
    char text[128];
    // Bounded by the buffer, since an SVG may declare a number hundreds of digits long; the text
    // is then cut short.
    std::snprintf(text, sizeof text, "it declares %.0f x %.0f pixels, more than %.0f", size->Width,
                  size->Height, MAX_PIXELS);
    return text;
}

}  // namespace engine
