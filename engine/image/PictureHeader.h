#pragma once
// The pixel size a picture declares before it is decoded, so that a picture far larger than any
// the game draws is refused without memory being taken for it: a PNG's IHDR, an SVG's width and
// height (or its view box).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PictureSize {
    double Width = 0;
    double Height = 0;
};

class PictureHeader {
public:
    // More pixels than this (64 MB as RGBA) are never decoded; the game's largest is 512².
    static constexpr double MAX_PIXELS = 4096.0 * 4096.0;

    // From the first bytes of a file; nullopt when they do not say.
    static std::optional<PictureSize> PngSize(std::string_view head);
    static std::optional<PictureSize> SvgSize(std::string_view head);

    // Why a whole SVG text must not be handed to the decoder, or empty. The decoder keeps (and
    // never frees) what it parsed when the size it finds is not positive, so only a text whose
    // one svg element surely gives it a positive width and height goes through: each a plain
    // number of pixels ("32", "32px"), or, where it is not written, the size of a plain view
    // box ("0 0 32 32"). The tags are cut as the decoder cuts them: from a '<' met outside a tag
    // to the next '>', up to the first NUL byte.
    static std::string SvgProblem(std::string_view text);

    // Why the picture must not be decoded ("it declares 30000 x 30000 pixels..."), or empty. An
    // SVG asked for at `width` x `height` (both set) is drawn at that size, not its own.
    static std::string Problem(std::string_view head, bool svg, int width, int height);
};

}  // namespace engine
