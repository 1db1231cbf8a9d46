#pragma once
// Loads the game's read-only content by path under the assets folder ("Languages/en",
// "AppInfo"), caching each result. A missing or unreadable resource is an empty result and one
// log line per path; paths that would leave the assets folder are refused.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsFolder);

    // The loader game code uses: the installed one, else one on FindAssetsFolder().
    static Resources& Current();
    // Installs `resources` (not owned; nullptr goes back to the default) and returns the previous.
    static Resources* SetCurrent(Resources* resources);

    // "assets" beside the executable, else the installed assets; the first that exists (else the
    // one beside the executable, so that the log names it).
    static std::filesystem::path FindAssetsFolder();
    // Where FindAssetsFolder looks, in order: "assets" beside the executable, the installed
    // assets relative to it ("../share/NAME/assets"), then those of the configured prefix.
    static std::vector<std::filesystem::path> AssetsCandidates();

    const std::filesystem::path& AssetsFolder() const { return _folder; }

    // The file for `relative` (a '/'-separated path inside the assets folder), trying each
    // extension in order ("" means the name as given). Refused paths (absolute, "..", empty
    // segments) and missing files give nullopt and one log line per path. Loaders of other kinds
    // of content (sprites, sounds, clips) find their files through this.
    std::optional<std::filesystem::path> ResolvePath(
        std::string_view relative, std::initializer_list<std::string_view> extensions);

    // A text resource: tries ".json", ".txt", then the exact name. Null when missing.
    std::shared_ptr<const std::string> LoadText(std::string_view path);
    // A JSON record from "<path>.json" (or the exact name). Null when missing, not JSON, or (one
    // log line) longer than `maxBytes`. The record is cached as the first load of its path found
    // it.
    std::shared_ptr<const json::Value> LoadJson(std::string_view path, size_t maxBytes = SIZE_MAX);

    void ClearCache();

private:
    bool Refuse(std::string_view relative);
    void LogOnce(std::string_view relative, const std::string& message);
    std::shared_ptr<const std::string> ReadText(std::string_view path,
                                                std::initializer_list<std::string_view> extensions);

    std::filesystem::path _folder;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> _texts;
    std::map<std::string, std::shared_ptr<const json::Value>, std::less<>> _records;
    std::set<std::string, std::less<>> _reported;
};

}  // namespace engine
