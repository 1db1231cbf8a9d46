#pragma once
// What must hold before the game starts, each failure a message for the console: an assets
// folder to read, and a data folder that is (or can be made) a folder.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace engine {
struct PlatformSetup;
}

namespace app {

// Fills the data and assets folders of `setup` from the command line (or the usual places),
// making the data folder when missing; false, with `error` for the console, when either fails.
bool PrepareFolders(const Options& options, engine::PlatformSetup& setup, std::string& error);

// The assets folder to run from: `given` when it is set, else the first of the usual places
// that exists. Empty, with `error` naming every place looked in, when there is none.
std::filesystem::path FindAssets(const std::filesystem::path& given,
                                 const std::vector<std::filesystem::path>& usualPlaces,
                                 std::string& error);

// Makes `folder` (and its parents) when missing; false, with `error` saying why, when it is a
// file or cannot be made.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace app
