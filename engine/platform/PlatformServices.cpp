#include "engine/platform/PlatformServices.h"

#include "engine/random/Random.h"

namespace engine {

PlatformServices::PlatformServices(const PlatformSetup& setup) : _device(setup.Urls) {
    if (!setup.AppName.empty()) _device.SetAppName(setup.AppName);
    if (!setup.DataFolder.empty()) _device.SetDataFolder(setup.DataFolder);
    _previousDevice = Device::SetCurrent(&_device);
    _prefs = std::make_unique<PlayerPrefs>(_device.DataFolder() / PREFS_FILE, setup.Prefs);
    _previousPrefs = PlayerPrefs::SetCurrent(_prefs.get());
    _resources = std::make_unique<Resources>(
        setup.AssetsFolder.empty() ? Resources::FindAssetsFolder() : setup.AssetsFolder);
    _previousResources = Resources::SetCurrent(_resources.get());
    if (setup.Seed) Random::SetSeed(*setup.Seed);
}

PlatformServices::~PlatformServices() {
    _prefs->Close();
    Resources::SetCurrent(_previousResources);
    PlayerPrefs::SetCurrent(_previousPrefs);
    Device::SetCurrent(_previousDevice);
}

}  // namespace engine
