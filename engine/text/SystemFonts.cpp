/*
 * Maps the game's language codes to fontconfig's names and to the Debian font package that covers
 * them.
 */
#include "engine/text/SystemFonts.h"

#include <cctype>

namespace engine {

std::string SystemFonts::FontconfigLanguage(const std::string& code) {
    std::string c;
    for (char ch : code)
        c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch == '_' ? '-' : ch)));
    // Underscores are already dashes here, so "zh_Hant_HK" becomes "zh-tw"; a code such as "zh-tw"
    // passes through unchanged.
    if (c == "zh-hans" || c.starts_with("zh-hans-") || c == "zh") return "zh-cn";
    if (c == "zh-hant" || c.starts_with("zh-hant-")) return "zh-tw";
    return c.empty() ? "en" : c;
}

const char* SystemFonts::PackageFor(const std::string& language) {
    return FontAsset::CjkFaceForLanguage(language) >= 0 ? "fonts-noto-cjk" : "fonts-noto-core";
}

}  // namespace engine
