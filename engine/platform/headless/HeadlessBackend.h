#pragma once
// The back end without a window: a fixed frame step and a real-time clock that only moves when
// frames run or a test advances it. A capture of the screen draws the scene in software.

#include "engine/core/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double step = 1.0 / 60.0) : _step(step) {}

    double RealTime() override { return _realTime; }
    double NextFrameDelta() override {
        _realTime += _step;
        return _step;
    }
    void AdvanceClock(double seconds) override { _realTime += seconds; }
    bool IsHeadless() const override { return true; }
    bool CaptureScreen(const std::string& path) override;
    std::string Name() const override { return "headless"; }

    double Step() const { return _step; }
    void SetStep(double step) { _step = step; }
    // Moves real time on without running a frame (a stalled window, a long sleep).
    void AdvanceRealTime(double seconds) { _realTime += seconds; }

private:
    double _step;
    double _realTime = 0;
};

}  // namespace engine
