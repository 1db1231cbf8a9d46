// The web page has no installed fonts to find: it carries its own beside the page
// (FontAsset::WEB_FONT_DIR), and a SystemFonts there is never Usable.
#include "engine/text/SystemFonts.h"

namespace engine {

void SystemFonts::StartLoading() {}

SystemFonts& SystemFonts::Instance() {
    static SystemFonts* fonts = new SystemFonts();
    return *fonts;
}
SystemFonts::SystemFonts(const std::string&) {}
SystemFonts::~SystemFonts() = default;
std::optional<SystemFace> SystemFonts::Find(const std::string&, FontStyle, const std::string&) {
    return std::nullopt;
}

}  // namespace engine
