#pragma once
// A headless engine for one test: fixed 1/60 s step, a real clock the test advances, the log
// captured. Steps frames or seconds of game time.

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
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

    void Step(int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    void AdvanceRealTime(double seconds) { _backend->AdvanceRealTime(seconds); }

private:
    LogCapture _log;
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
