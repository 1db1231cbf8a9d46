#pragma once
// The web build's font fetcher: fetch() of fonts/<file> beside the page (web/fonts.js), the
// file written into the file system at FontAsset::WEB_FONT_DIR, then FontFileArrived. The page
// hands it to the font library at start (browser::PrepareEngine); only the web build has it.

#include <string>

namespace engine {

void FetchFontFromPage(const std::string& file);

}  // namespace engine
