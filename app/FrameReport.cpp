#include "app/FrameReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/backend/sdl/SdlBackend.h"

namespace app {

FrameReport::FrameReport(engine::Engine& engine) : _engine(engine) {
    _hook = engine.ConnectHook(engine::FramePhase::AfterFrame, [this] { AfterFrame(); });
}

void FrameReport::AfterFrame() {
    ++_frames;
    auto* window = dynamic_cast<engine::SdlBackend*>(&_engine.GetBackend());
    if (!window) return;
    const uint64_t drawn = window->Drawer().FramesDrawn();
    if (drawn == _drawnBefore) return;
    _drawnBefore = drawn;
    _drawnMs.push_back(_engine.FrameSecondsSoFar() * 1000.0);
}

std::string FrameReport::Line() const {
    char line[160];
    if (_drawnMs.empty()) {
        std::snprintf(line, sizeof line, "frames drawn none of %llu",
                      static_cast<unsigned long long>(_frames));
        return line;
    }
    std::vector<double> sorted = _drawnMs;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 2; });
    std::snprintf(line, sizeof line,
                  "frames drawn %zu of %llu, worst %.3f ms, median %.3f ms, 99th %.3f ms, "
                  "over 2 ms %lld",
                  sorted.size(), static_cast<unsigned long long>(_frames), sorted.back(),
                  sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100],
                  static_cast<long long>(over));
    return line;
}

}  // namespace app
