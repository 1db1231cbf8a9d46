#pragma once
// The platform services one run of the game uses — device, preference store, resources and
// random seed — created together and installed as the current ones for as long as this object
// lives. The app makes one from the command line; each test makes its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace engine {

// Whether this run claims the data folder for itself (the game does; tests and tools share).
enum class DataFolderUse { Shared, Exclusive };

struct PlatformSetup {
    // The app's name as the desktop files it; names the default data folder.
    std::string AppName;
    // Empty: the device's default app data folder.
    std::filesystem::path DataFolder;
    // Empty: found next to the executable, then in the install prefix.
    std::filesystem::path AssetsFolder;
    PlayerPrefsOptions Prefs{};
    UrlOpening Urls = UrlOpening::Launch;
    std::optional<uint64_t> Seed;
    // Exclusive: lock the folder first; only its owner opens the store file and clears away the
    // temporary files a crash left there.
    DataFolderUse Folder = DataFolderUse::Shared;
    // Where an exclusive setup also takes its lock; nullopt: the user's runtime folder
    // (DataFolderLock::DefaultRuntimeFolder), empty: nowhere but the data folder.
    std::optional<std::filesystem::path> LockFolder = std::nullopt;
    // Other files the game replaces in the data folder (names inside it): their owner sweeps away
    // the temporary files a killed writer left beside them, as for the store.
    std::vector<std::string> OtherFiles;
};

class PlatformServices {
public:
    explicit PlatformServices(const PlatformSetup& setup);
    // Saves and closes the store, then puts back what was installed before.
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    Device& GetDevice() { return _device; }
    PlayerPrefs& Prefs() { return *_prefs; }
    Resources& GetResources() { return *_resources; }
    // An exclusive setup found another copy of the game on the data folder: the store lives in
    // memory only and the folder is left as it is.
    bool DataFolderTaken() const;
    // An exclusive setup could take no lock at all: the store is read but this session writes
    // nothing, so that no second copy can be overwritten (the player is told on screen).
    bool DataFolderUnlocked() const;

    static constexpr const char* PREFS_FILE = "prefs.json";

private:
    Device _device;
    std::unique_ptr<DataFolderLock> _lock;
    std::unique_ptr<PlayerPrefs> _prefs;
    std::unique_ptr<Resources> _resources;
    Device* _previousDevice = nullptr;
    PlayerPrefs* _previousPrefs = nullptr;
    Resources* _previousResources = nullptr;
};

}  // namespace engine
