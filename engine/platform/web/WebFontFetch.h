#pragma once
// The web build's font fetcher: fetch() of fonts/<file> beside the page (web/fonts.js), the
// file written into the file system at FontAsset::WEB_FONT_DIR, then FontFileArrived. The font
// library uses it by itself when built for the web.

#include <string>

namespace engine {

void FetchFontFromPage(const std::string& file);

}  // namespace engine
