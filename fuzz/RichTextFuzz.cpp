// The rich-text scanner: matches lie inside the text, in order, never overlap, and their parts
// read as the tags they are; the UTF-16 count agrees with a plain decoder.

#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "localisation/RichTextScanner.h"

using MultiLanguage::RichTextScanner;
using MultiLanguage::TextSpan;

namespace {

bool Inside(const TextSpan& part, const TextSpan& whole) {
    return part.Start >= whole.Start && part.End() <= whole.End();
}

// UTF-16 units of UTF-8 text, one per invalid byte.
size_t Units(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid && length > 1) {
            // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 82 AC
            // starts from 2 and builds 0x20AC.
            uint32_t cp = c & (0xFF >> (length + 1));
            for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
            // Smallest code point allowed for each length, indexed by length. C0 80 decodes to 0,
            // below 0x80, so it is refused as overlong and its two bytes count one unit each.
            const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= least[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
            if (valid) {
                // Code points from 0x10000 up take a surrogate pair: F0 9F 98 80 is 0x1F600 and
                // counts 2.
                units += cp >= 0x10000 ? 2 : 1;
                i += length;
                continue;
            }
        } else if (valid) {
            ++units;
            ++i;
            continue;
        }
        // Steps over one byte only, so decoding can resume at a valid character right after a
        // broken lead byte.
        ++units;
        ++i;
    }
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t previousEnd = 0;
    for (const auto& link : RichTextScanner::FindLinks(text)) {
        // Matches may touch but not overlap. This check comes first because it also keeps the
        // start offsets below within the text, where substr does not throw.
        FUZZ_CHECK(link.Whole.Start >= previousEnd && link.Whole.End() <= text.size());
        FUZZ_CHECK(Inside(link.Target, link.Whole) && Inside(link.Text, link.Whole) &&
                   Inside(link.Close, link.Whole));
        FUZZ_CHECK(link.Target.Length > 0);
        FUZZ_CHECK(text.substr(link.Whole.Start, 8) == "<a href=");
        FUZZ_CHECK(text.substr(link.Close.Start, link.Close.Length) == "</a>");
        // The link's text must stop at the first closing tag, not run on to a later one.
        FUZZ_CHECK(text.substr(link.Text.Start, link.Text.Length).find("</a>") ==
                   std::string_view::npos);
        previousEnd = link.Whole.End();
    }
    // Quads are found in a separate scan, so their order is checked from the start of the text
    // again.
    previousEnd = 0;
    for (const auto& quad : RichTextScanner::FindQuads(text)) {
        FUZZ_CHECK(quad.Whole.Start >= previousEnd && quad.Whole.End() <= text.size());
        FUZZ_CHECK(Inside(quad.Name, quad.Whole) && Inside(quad.Size, quad.Whole) &&
                   Inside(quad.Width, quad.Whole));
        FUZZ_CHECK(quad.Name.Length > 0 && quad.Size.Length > 0 && quad.Width.Length > 0);
        FUZZ_CHECK(text.substr(quad.Whole.Start, 11) == "<quad name=");
        previousEnd = quad.Whole.End();
    }
    // Checked on the raw input, so malformed UTF-8 must be counted alike by both decoders.
    FUZZ_CHECK(RichTextScanner::Utf16Units(text) == Units(text));
    return 0;
}
