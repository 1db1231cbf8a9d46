#pragma once
// A headless engine for one test: fixed 1/60 s step, a real clock the test advances, the log
// captured, a fake ads SDK installed. Steps frames or seconds of game time.

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "tests/support/FakeAdsSdk.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(double step = 1.0 / 60.0);
    ~TestWorld();

    engine::Engine& GetEngine() { return *_engine; }
    engine::Scene& GetScene() { return _engine->GetScene(); }
    engine::HeadlessBackend& Backend() { return *_backend; }
    LogCapture& Log() { return _log; }
    // The ads SDK installed for this world: a fake that answers only when the test says so.
    FakeAdsSdk& Ads() { return _ads.Sdk(); }

    void Step(int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    void AdvanceRealTime(double seconds) { _backend->AdvanceRealTime(seconds); }

private:
    LogCapture _log;
    FakeAdsScope _ads;
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
