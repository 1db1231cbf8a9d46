/*
 * Decides whether to reduce motion by asking sources in order of priority and stopping at the
 * first that answers. Settings files go through FromFile(), which gives their whole text to
 * AnimationsInGtkSettings(); an empty optional means no answer and lets the search go on. The
 * files say whether animations are on, the opposite of the question here, hence the negations.
 */
#include "engine/platform/MotionSetting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/web/BrowserPage.h"

namespace engine {
namespace {

std::string Trimmed(std::string_view s) {
    // Trimming '\r' lets files with CRLF line ends match as well.
    const size_t start = s.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return std::string(s.substr(start, end - start + 1));
}

std::optional<bool> FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return MotionSetting::AnimationsInGtkSettings(text.str());
}

}  // namespace

std::optional<bool> MotionSetting::AnimationsInGtkSettings(std::string_view text) {
    std::optional<bool> found;
    size_t at = 0;
    // A last line without a line feed is still read: end becomes text.size(), and the next
    // position lies past it, which ends the loop.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trimmed(line.substr(0, eq)) != "gtk-enable-animations")
            continue;
        const std::string value = Trimmed(line.substr(eq + 1));
        // A later entry overrides an earlier one; an unrecognised value changes nothing.
        if (value == "false" || value == "0") found = false;
        else if (value == "true" || value == "1") found = true;
    }
    return found;
}

bool MotionSetting::SystemAsksForLessMotion() {
    if constexpr (browser::IN_BROWSER) return browser::PrefersReducedMotion();
    // An empty variable counts as unset.
    if (const char* env = std::getenv("GP_REDUCED_MOTION"); env && *env)
        return std::string_view(env) != "0";
    // The user's GTK settings, then the system's.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path user;
    if (config && *config) user = config;
    else if (home && *home) user = std::filesystem::path(home) / ".config";
    for (const char* version : {"gtk-4.0", "gtk-3.0"}) {
        if (user.empty()) break;
        // A file that exists but lacks the key does not stop the search.
        if (const auto animations = FromFile(user / version / "settings.ini")) return !*animations;
    }
    if (const auto animations = FromFile("/etc/gtk-3.0/settings.ini")) return !*animations;
    return false;
}

}  // namespace engine
