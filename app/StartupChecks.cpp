/*
 * Settles where the game reads its assets and where it keeps its data, and stops at the first
 * failure with a message in `error`. The assets are looked for before the data folder is touched,
 * so a run without assets leaves no new folder on disk.
 */
#include "app/StartupChecks.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/Device.h"
#include "engine/platform/PlatformServices.h"
#include "engine/resources/Resources.h"

namespace app {

bool PrepareFolders(const Options& options, engine::PlatformSetup& setup, std::string& error) {
    setup.DataFolder = options.DataDir.empty()
                           ? engine::Device::DefaultDataFolder(std::getenv("XDG_DATA_HOME"),
                                                               std::getenv("HOME"), setup.AppName)
                           : std::filesystem::path(options.DataDir);
    setup.AssetsFolder =
        FindAssets(options.AssetsDir, engine::Resources::AssetsCandidates(), error);
    return !setup.AssetsFolder.empty() && PrepareDataFolder(setup.DataFolder, error);
}

std::filesystem::path FindAssets(const std::filesystem::path& given,
                                 const std::vector<std::filesystem::path>& usualPlaces,
                                 std::string& error) {
    std::error_code ec;
    // A given folder replaces the usual places rather than joining them, so a mistyped one fails
    // instead of falling back to other assets.
    const std::vector<std::filesystem::path> places =
        given.empty() ? usualPlaces : std::vector<std::filesystem::path>{given};
    std::string looked;
    for (const auto& place : places) {
        // With `ec`, a place that cannot be examined counts as not found instead of throwing, and
        // the search goes on.
        if (std::filesystem::is_directory(place, ec)) return place;
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    error = "no assets found (looked in " + looked + "); give their folder with --assets DIR";
    return {};
}

bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // A missing path is no failure here: both tests below are false for it, and the folder gets
    // made.
    const auto status = std::filesystem::status(folder, ec);
    if (std::filesystem::is_directory(status)) return true;
    if (std::filesystem::exists(status)) {
        error = "the data folder " + folder.string() + " is a file, not a folder";
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot make the data folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("it did not appear"));
        return false;
    }
    return true;
}

}  // namespace app
