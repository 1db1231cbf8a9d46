/*
 * Turns a relative path into a file under one root folder and hands out its text or parsed JSON.
 * LoadText and LoadJson look in their own caches first, then go through ReadText to ResolvePath,
 * which checks the path before touching the disk and tries the extensions in turn. Refused and
 * missing paths come back as nullopt or null and are logged through LogOnce. The loader in use is
 * the one installed with SetCurrent, or else a fallback on the folder that FindAssetsFolder picks.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

// The build names the installed assets folder: relative to the install prefix, and absolute.
#ifndef GP_ASSETS_SUBDIR
#define GP_ASSETS_SUBDIR "share/game/assets"
#endif
#ifndef GP_INSTALL_ASSETS
#define GP_INSTALL_ASSETS "/usr/local/" GP_ASSETS_SUBDIR
#endif

namespace engine {
namespace {

// Not owned: whoever installs a loader must install another, or nullptr, before destroying it,
// because Current dereferences this pointer.
Resources* g_current = nullptr;

// Segments of a relative path that stays inside its root: no absolute, "..", empty or NUL.
bool IsContained(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
    // size, and the last segment is empty. For "a" start also becomes 2, which is past the size of
    // 1, and the loop ends.
    while (start <= relative.size()) {
        const size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view segment = relative.substr(start, slash - start);
        if (segment.empty() || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string Join(std::initializer_list<std::string_view> extensions) {
    std::string joined;
    for (std::string_view extension : extensions) {
        if (!joined.empty()) joined += ", ";
        joined += extension.empty() ? std::string_view("(as named)") : extension;
    }
    return joined;
}

}  // namespace

Resources::Resources(std::filesystem::path assetsFolder) : _folder(std::move(assetsFolder)) {}

Resources& Resources::Current() {
    if (g_current != nullptr) return *g_current;
    // Built on the first call made while no loader is installed, so the folder search is put off
    // until it is needed. It keeps its caches until the program ends, even while another loader is
    // installed.
    static Resources fallback(FindAssetsFolder());
    return fallback;
}

Resources* Resources::SetCurrent(Resources* resources) {
    Resources* previous = g_current;
    g_current = resources;
    return previous;
}

std::vector<std::filesystem::path> Resources::AssetsCandidates() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> candidates;
    if (error) {
        // Without the executable's path, this is relative to the working directory.
        candidates.emplace_back("assets");
    } else {
        const std::filesystem::path bin = executable.parent_path();
        candidates.push_back(bin / "assets");
        candidates.push_back((bin / ".." / GP_ASSETS_SUBDIR).lexically_normal());
    }
    const std::filesystem::path installed(GP_INSTALL_ASSETS);
    // With the default macros and an executable in /usr/local/bin, the normalised path above
    // equals the installed one. Were its ".." left in, the comparison would miss that and the same
    // folder would be tried and logged twice.
    if (std::find(candidates.begin(), candidates.end(), installed) == candidates.end()) {
        candidates.push_back(installed);
    }
    return candidates;
}

std::filesystem::path Resources::FindAssetsFolder() {
    const std::vector<std::filesystem::path> candidates = AssetsCandidates();
    std::string looked;
    std::error_code error;
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    Log::Error("No assets folder: looked in ", looked);
    // front() is valid because AssetsCandidates adds at least one entry on either branch.
    return candidates.front();
}

bool Resources::Refuse(std::string_view relative) {
    if (IsContained(relative)) return false;
    LogOnce(relative, "Resource path refused (it must stay inside the assets folder): \"" +
                          std::string(relative) + "\"");
    return true;
}

void Resources::LogOnce(std::string_view relative, const std::string& message) {
    // One set serves all kinds of message, so a path logs only its first problem until ClearCache
    // runs.
    if (_reported.contains(relative)) return;
    _reported.emplace(relative);
    Log::Error(message);
}

std::optional<std::filesystem::path> Resources::ResolvePath(
    std::string_view relative, std::initializer_list<std::string_view> extensions) {
    if (Refuse(relative)) return std::nullopt;
    const std::filesystem::path base = _folder / std::filesystem::path(relative);
    std::error_code error;
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appends to the name as it stands, so a dot in it survives: "en.v2" becomes "en.v2.json",
        // where replace_extension would give "en.json".
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    LogOnce(relative, "Resource missing: " + std::string(relative) + " (looked for " +
                          base.string() + " with " + Join(extensions) + ")");
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::ReadText(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    const std::optional<std::filesystem::path> file = ResolvePath(path, extensions);
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        LogOnce(path, "Resource unreadable: " + std::string(path) + " (" + file->string() + ")");
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(text).str());
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
    // A null entry is a hit too: a path that failed once is not looked for on disk again until
    // ClearCache.
    if (const auto it = _texts.find(path); it != _texts.end()) return it->second;
    auto text = ReadText(path, {".json", ".txt", ""});
    _texts.emplace(std::string(path), text);
    return text;
}

std::shared_ptr<const json::Value> Resources::LoadJson(std::string_view path, size_t maxBytes) {
    if (const auto it = _records.find(path); it != _records.end()) return it->second;
    std::shared_ptr<const json::Value> record;
    if (const auto text = ReadText(path, {".json", ""})) {
        std::string error;
        // The limit is checked only on the first load, and a size equal to it passes. A path found
        // too long is cached as null, so asking again with a larger limit still gives null.
        if (text->size() > maxBytes) {
            LogOnce(path, "Resource " + std::string(path) + " is " + std::to_string(text->size()) +
                              " bytes, more than the " + std::to_string(maxBytes) + " it may have");
        } else if (auto parsed = json::Parse(*text, &error)) {
            record = std::make_shared<const json::Value>(std::move(*parsed));
        } else {
            LogOnce(path, "Resource " + std::string(path) + " is not valid JSON: " + error);
        }
    }
    _records.emplace(std::string(path), record);
    return record;
}

// Results already handed out stay valid, since callers share their ownership. Forgetting the
// reported paths lets a file that is still missing be logged again.
void Resources::ClearCache() {
    _texts.clear();
    _records.clear();
    _reported.clear();
}

}  // namespace engine
