/*
 * Brings up one run's services in order of dependency: the device names the data folder, the lock
 * decides who may use it, and the lock's result decides how the store is opened. Device, store and
 * resources are each installed as current, with the previous pointer kept for the destructor to
 * restore. Several of these objects must therefore be destroyed in reverse order of creation.
 */
#include "engine/platform/PlatformServices.h"

#include <csignal>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/random/Random.h"

namespace engine {

PlatformServices::PlatformServices(const PlatformSetup& setup) : _device(setup.Urls) {
    // Past a file-size limit (ulimit -f) a write should fail with EFBIG and be reported like a
    // full disk, not end the game with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    // The name and folder must be set before DataFolder() is first called below, since that call
    // settles the path and creates the folder.
    if (!setup.AppName.empty()) _device.SetAppName(setup.AppName);
    if (!setup.DataFolder.empty()) _device.SetDataFolder(setup.DataFolder);
    _previousDevice = Device::SetCurrent(&_device);
    const std::filesystem::path prefsFile = _device.DataFolder() / PREFS_FILE;
    if (setup.Folder == DataFolderUse::Exclusive) {
        _lock = std::make_unique<DataFolderLock>(
            _device.DataFolder(),
            setup.LockFolder.value_or(DataFolderLock::DefaultRuntimeFolder()));
        switch (_lock->Result()) {
            case DataFolderLock::Outcome::Locked: {
                // The lock can hold and still report a problem, when just one of the two files
                // could be locked.
                if (!_lock->Problem().empty()) {
                    Log::Warning("The data folder is locked by one of its two locks (",
                                 _lock->Problem(), ")");
                }
                std::vector<std::filesystem::path> owned{prefsFile};
                for (const auto& name : setup.OtherFiles)
                    owned.push_back(_device.DataFolder() / name);
                for (const auto& file : owned) {
                    // Done only while holding the lock, because a temporary file could otherwise
                    // belong to a copy that is saving right now.
                    for (const auto& stale : DurableFile::RemoveStaleTemporaries(file)) {
                        Log::Info("Removed ", stale.string(),
                                  ", left by a game that did not finish saving");
                    }
                }
                break;
            }
            case DataFolderLock::Outcome::Taken:
                Log::Error("The game is already running with the data folder ",
                           _device.DataFolder().string());
                break;
            case DataFolderLock::Outcome::Failed:
                // Without a lock a second copy could not tell this one is running: writing
                // could overwrite its saves, so this one only reads.
                Log::Error("Cannot lock the data folder ", _device.DataFolder().string(), " (",
                           _lock->Problem(), "); playing without saving this session");
                break;
        }
    }
    PlayerPrefsOptions prefs = setup.Prefs;
    // Three cases: a taken folder gets a store without a file, an unlocked one a read-only store
    // on the file, and a locked or shared one the options from the setup unchanged.
    if (DataFolderUnlocked()) prefs.ReadOnly = true;
    _prefs = DataFolderTaken() ? std::make_unique<PlayerPrefs>()
                               : std::make_unique<PlayerPrefs>(prefsFile, prefs);
    _previousPrefs = PlayerPrefs::SetCurrent(_prefs.get());
    _resources = std::make_unique<Resources>(
        setup.AssetsFolder.empty() ? Resources::FindAssetsFolder() : setup.AssetsFolder);
    _previousResources = Resources::SetCurrent(_resources.get());
    // Without a seed the random generator is left as it was.
    if (setup.Seed) Random::SetSeed(*setup.Seed);
}

bool PlatformServices::DataFolderTaken() const {
    // A shared setup has no lock object, so this and DataFolderUnlocked() are both false for it.
    return _lock && _lock->Result() == DataFolderLock::Outcome::Taken;
}

bool PlatformServices::DataFolderUnlocked() const {
    return _lock && _lock->Result() == DataFolderLock::Outcome::Failed;
}

PlatformServices::~PlatformServices() {
    // Members are destroyed after this body, so the store closes while the folder lock is still
    // held and no other copy can claim the folder in between.
    _prefs->Close();
    Resources::SetCurrent(_previousResources);
    PlayerPrefs::SetCurrent(_previousPrefs);
    Device::SetCurrent(_previousDevice);
}

}  // namespace engine
