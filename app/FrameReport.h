#pragma once
// Times every frame the window draws, from the start of its step (input) to its end, for
// --report-frames: at the end of the run, one line with how many frames were drawn, the worst,
// median and 99th percentile of their times and how many took over 2 ms, in wall time and in the
// main thread's CPU time (which leaves out the time other processes held the core).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Engine.h"

namespace app {

class FrameReport {
public:
    explicit FrameReport(engine::Engine& engine);

    // "frames drawn N of M, worst W ms, median D ms, 99th P ms, over 2 ms K; cpu worst W ms,
    // median D ms, 99th P ms, over 2 ms K, of the worst frame C ms" ("frames drawn none of M"
    // without a window; the cpu part only where the platform counts a thread's CPU time).
    std::string Line() const;

private:
    void AfterFrame();

    engine::Engine& _engine;
    engine::Connection _hook;
    uint64_t _frames = 0;
    uint64_t _drawnBefore = 0;
    // A whole game in the window draws millions of frames: floats keep both lists small.
    std::vector<float> _drawnMs;
    std::vector<float> _drawnCpuMs;  // negative where not known
};

}  // namespace app
