/*
 * Sets up and takes down a headless engine for one test. The constructor installs the sound
 * recorder, settles the data folder, creates the platform services on it and then the engine with
 * its backend. The destructor releases engine, platform and recorder in that order, and
 * StepSeconds turns a time into a number of frames for Step.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/core/Time.h"

namespace testing_support {

TestWorld::TestWorld(double step) : TestWorld(WorldSetup{step, {}, 12345}) {}

TestWorld::TestWorld(const WorldSetup& setup) {
    _previousRecorder = engine::AudioDevice::SetRecorder(
        [this](const engine::AudioPlay& play) { _sounds.push_back(play); });
    if (setup.DataFolder.empty()) {
        _ownFolder.emplace();
        _dataFolder = _ownFolder->Path();
    } else {
        _dataFolder = setup.DataFolder;
    }
    engine::PlatformSetup platform;
    platform.DataFolder = _dataFolder;
    platform.AssetsFolder = std::filesystem::path(GP_SOURCE_DIR) / "assets";
    platform.Prefs.Mode = engine::FlushMode::Synchronous;
    platform.Prefs.Files = setup.Files;
    platform.Urls = engine::UrlOpening::Record;
    platform.Seed = setup.Seed;
    if (setup.LockFolder) {
        platform.Folder = engine::DataFolderUse::Exclusive;
        platform.LockFolder = setup.LockFolder;
    }
    _platform = std::make_unique<engine::PlatformServices>(platform);
    auto backend = std::make_unique<engine::HeadlessBackend>(setup.Step);
    // Kept as a raw pointer because the engine takes the backend over below; it is valid only
    // while the engine lives.
    _backend = backend.get();
    _engine = std::make_unique<engine::Engine>(std::move(backend));
}

TestWorld::~TestWorld() {
    // The game goes first: its last hooks may still write preferences.
    _engine.reset();
    _platform.reset();
    engine::AudioDevice::SetRecorder(std::move(_previousRecorder));
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame();
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds up to whole frames; the 1e-9 keeps a quotient a hair above 60 from becoming 61.
    const int frames = static_cast<int>(std::ceil(seconds / _backend->Step() - 1e-9));
    Step(frames);
}

}  // namespace testing_support
