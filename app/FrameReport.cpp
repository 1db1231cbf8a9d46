/*
 * Gathers the times of drawn frames through a hook that runs after each engine frame, and sums
 * them up as text on request. The hook adds one entry to both lists at a time, so an index means
 * the same frame in each. Line only reads them and can be called at any point.
 */
#include "app/FrameReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/desktop/SdlBackend.h"

namespace app {

FrameReport::FrameReport(engine::Engine& engine) : _engine(engine) {
    engine.TimeFrameCpu(true);
    _hook = engine.ConnectHook(engine::FramePhase::AfterFrame, [this] { AfterFrame(); });
}

void FrameReport::AfterFrame() {
    ++_frames;
    auto* window = dynamic_cast<engine::SdlBackend*>(&_engine.GetBackend());
    // Without an SDL window the frame is counted but not timed.
    if (!window) return;
    const uint64_t drawn = window->Drawer().FramesDrawn();
    // An unchanged counter means this step drew nothing, so its time is left out.
    if (drawn == _drawnBefore) return;
    _drawnBefore = drawn;
    // The CPU time is read first: its span then lies inside the wall time's, which began first.
    const double cpuMs = _engine.FrameCpuSecondsSoFar() * 1000.0;
    _drawnMs.push_back(static_cast<float>(_engine.FrameSecondsSoFar() * 1000.0));
    _drawnCpuMs.push_back(static_cast<float>(cpuMs));
}

namespace {

struct Spread {
    double Worst, Median, P99;
    long long Over;
};

// Works on a copy, as Line needs the original order. The list must not be empty. Of 200 sorted
// times, the median is at index 100 and the 99th percentile at 198.
Spread SpreadOf(std::vector<float> ms) {
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](float v) { return v > 2; });
    return {ms.back(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], static_cast<long long>(over)};
}

}  // namespace

std::string FrameReport::Line() const {
    char line[160];
    if (_drawnMs.empty()) {
        std::snprintf(line, sizeof line, "frames drawn none of %llu",
                      static_cast<unsigned long long>(_frames));
        return line;
    }
    const Spread wall = SpreadOf(_drawnMs);
    std::snprintf(line, sizeof line,
                  "frames drawn %zu of %llu, worst %.3f ms, median %.3f ms, 99th %.3f ms, "
                  "over 2 ms %lld",
                  _drawnMs.size(), static_cast<unsigned long long>(_frames), wall.Worst,
                  wall.Median, wall.P99, wall.Over);
    std::string text = line;
    // A single unknown CPU time drops the whole CPU part.
    if (std::all_of(_drawnCpuMs.begin(), _drawnCpuMs.end(), [](float ms) { return ms >= 0; })) {
        const Spread cpu = SpreadOf(_drawnCpuMs);
        const size_t worst = static_cast<size_t>(
            std::max_element(_drawnMs.begin(), _drawnMs.end()) - _drawnMs.begin());
        std::snprintf(line, sizeof line,
                      "; cpu worst %.3f ms, median %.3f ms, 99th %.3f ms, over 2 ms %lld, of the "
                      "worst frame %.3f ms",
                      cpu.Worst, cpu.Median, cpu.P99, cpu.Over, _drawnCpuMs[worst]);
        text += line;
    }
    return text;
}

}  // namespace app
