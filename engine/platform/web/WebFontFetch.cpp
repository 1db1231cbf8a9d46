#include "engine/platform/web/WebFontFetch.h"

#include <vector>

#include "engine/platform/web/BrowserPage.h"
#include "engine/text/FontArrival.h"

extern "C" void gp_web_fetch_font(const char* path, int token, void (*done)(int, int));

namespace engine {
namespace {

// The files asked for, by the token the page hands back.
std::vector<std::string>& Requests() {
    static std::vector<std::string> files;
    return files;
}

void Fetched(int token, int ok) {
    if (token < 0 || token >= static_cast<int>(Requests().size())) return;
    const std::string file = Requests()[token];
    // A failed fetch is reported by the page, which tries again once the browser is online;
    // meanwhile the characters are left out.
    if (!ok) return;
    FontFileArrived(file);
    // The labels laid out again are drawn even on a quiet screen.
    browser::WakeFrames();
}

}  // namespace

void FetchFontFromPage(const std::string& file) {
    Requests().push_back(file);
    gp_web_fetch_font(file.c_str(), static_cast<int>(Requests().size() - 1), &Fetched);
}

}  // namespace engine
