#pragma once
// A headless engine for one test: fixed 1/60 s step, a real clock the test advances, the log
// captured, a temporary data folder with a synchronous preference store, recorded URLs and
// sounds, the source tree's assets, a fixed random seed and a fake ads SDK. Steps frames or
// seconds of game time.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "tests/support/FakeAdsSdk.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

struct WorldSetup {
    double Step = 1.0 / 60.0;
    // Reuse a data folder (a "restart" of the game on the same device); empty: a fresh one.
    std::filesystem::path DataFolder;
    uint64_t Seed = 12345;
    // The store's file-system calls, for a test that makes them fail; nullptr: the real ones.
    engine::FileOps* Files = nullptr;
    // Set: the world claims its data folder as the game does, with this second lock folder
    // (empty: none).
    std::optional<std::filesystem::path> LockFolder = std::nullopt;
};

class TestWorld {
public:
    explicit TestWorld(double step = 1.0 / 60.0);
    explicit TestWorld(const WorldSetup& setup);
    ~TestWorld();

    engine::Engine& GetEngine() { return *_engine; }
    engine::Scene& GetScene() { return _engine->GetScene(); }
    engine::HeadlessBackend& Backend() { return *_backend; }
    engine::PlatformServices& Platform() { return *_platform; }
    engine::PlayerPrefs& Prefs() { return _platform->Prefs(); }
    engine::Device& Device() { return _platform->GetDevice(); }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    LogCapture& Log() { return _log; }
    // The ads SDK installed for this world: a fake that answers only when the test says so.
    FakeAdsSdk& Ads() { return _ads.Sdk(); }
    // Every sound an audio source was asked to play, heard or muted, in order.
    const std::vector<engine::AudioPlay>& Sounds() const { return _sounds; }
    void ClearSounds() { _sounds.clear(); }

    void Step(int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    void AdvanceRealTime(double seconds) { _backend->AdvanceRealTime(seconds); }

private:
    LogCapture _log;
    FakeAdsScope _ads;
    std::vector<engine::AudioPlay> _sounds;
    engine::AudioDevice::Recorder _previousRecorder;
    std::optional<TempFolder> _ownFolder;
    std::filesystem::path _dataFolder;
    std::unique_ptr<engine::PlatformServices> _platform;
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
