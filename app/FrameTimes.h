#pragma once
// The main thread's time per frame over a number of frames, for --frame-times: one line with
// the median and the worst once that many frames have run, naming the worst frame and what the
// game did in it, and a line for each frame over the frame budget. Beside each wall time, the
// thread's CPU time where the platform counts it: a frame whose CPU time is far below its wall
// time waited for the core (other processes ran), one where both are high did too much.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameActivity.h"

namespace app {

class FrameTimes {
public:
    // A frame of play on the largest board should take no more of the main thread than this.
    static constexpr double BUDGET_MS = 2.0;

    explicit FrameTimes(uint64_t frames) : _wanted(frames) {}

    // One frame that ran, in milliseconds of wall time (and of the thread's CPU time; negative
    // when not known), `at` seconds after the first measured frame, with what the game did in
    // it; true when this was the last one wanted.
    bool Add(double milliseconds, double at = 0, const engine::FrameActivity& did = {},
             double cpuMilliseconds = -1);
    bool Done() const { return _frames.size() >= _wanted; }
    // "frame-times frames N median M ms worst W ms", then the worst frame: "at frame I (S s
    // in, cpu C ms): ..." (frames count from 1; the median of an even count is the mean of the
    // middle two), then "; cpu median M ms worst W ms at frame I". Without CPU times, the cpu
    // parts are left out.
    std::string Report() const;
    // "slow-frame I at S s T ms (cpu C ms): ..." for each frame over BUDGET_MS of wall time, in
    // the order they ran.
    std::vector<std::string> SlowFrames() const;

private:
    struct Frame {
        double Milliseconds;
        double At;
        engine::FrameActivity Did;
        double CpuMilliseconds;
    };
    bool HaveCpu() const;
    static std::string Describe(const engine::FrameActivity& did);

    uint64_t _wanted;
    std::vector<Frame> _frames;
};

}  // namespace app
