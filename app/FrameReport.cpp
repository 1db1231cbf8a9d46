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
    std::snprintf(line, sizeof line, "frames drawn %zu of %llu, worst %.3f ms, median %.3f ms",
                  sorted.size(), static_cast<unsigned long long>(_frames), sorted.back(),
                  sorted[sorted.size() / 2]);
    return line;
}

}  // namespace app
