/*
 * Collects a fixed number of frame measurements and turns them into text. Add stores frames until
 * the wanted number is reached; Report then sums them up, and SlowFrames lists those over budget.
 * Both word a frame's activity through Describe and number frames by their place in _frames, so
 * the order of the Add calls matters.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace app {

// True only for the frame that fills the list, so a caller that prints on true prints once. Later
// frames are dropped, and with 0 wanted it never returns true.
bool FrameTimes::Add(double milliseconds, double at, const engine::FrameActivity& did,
                     double cpuMilliseconds) {
    if (Done()) return false;
    _frames.push_back({milliseconds, at, did, cpuMilliseconds});
    return Done();
}

bool FrameTimes::HaveCpu() const {
    // The test for empty is needed because all_of holds for an empty list.
    return !_frames.empty() && std::all_of(_frames.begin(), _frames.end(),
                                           [](const Frame& f) { return f.CpuMilliseconds >= 0; });
}

namespace {

// Sorts its own copy. 1, 2, 9 gives 2; 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string FrameTimes::Describe(const engine::FrameActivity& did) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%" PRIu32 " pictures decoded, %" PRIu32 " uploads (%" PRIu64 " px), %" PRIu32
                  " glyphs, %" PRIu32 " saves, ",
                  did.PicturesDecoded, did.Uploads, did.UploadedPixels, did.GlyphsRendered,
                  did.SavesWritten);
    std::string described = text;
    // A full redraw of 0 graphics is still reported as a redraw.
    if (!did.FullRedraw && did.Graphics == 0) return described + "nothing drawn";
    std::snprintf(text, sizeof text, "%s redraw of %" PRIu32 " graphics",
                  did.FullRedraw ? "full" : "partial", did.Graphics);
    described += text;
    // Only a target that keeps its pixels between frames looks for changed rects.
    if (did.ChangedRects > 0) {
        // The share is a fraction: 0.25 prints as 25%.
        std::snprintf(text, sizeof text, " (%" PRIu32 " changed rects, %.0f%% of the target)",
                      did.ChangedRects, did.ChangedShare * 100);
        described += text;
    }
    return described;
}

std::string FrameTimes::Report() const {
    const size_t n = _frames.size();
    char line[192];
    if (n == 0) {
        std::snprintf(line, sizeof line, "frame-times frames 0 median 0.000 ms worst 0.000 ms");
        return line;
    }
    std::vector<double> wall, cpu;
    for (const Frame& f : _frames) {
        wall.push_back(f.Milliseconds);
        cpu.push_back(f.CpuMilliseconds);
    }
    const bool haveCpu = HaveCpu();
    // The first of equal worst frames.
    const auto worst = std::max_element(_frames.begin(), _frames.end(), [](auto& a, auto& b) {
        return a.Milliseconds < b.Milliseconds;
    });
    char its[48] = "";
    if (haveCpu) std::snprintf(its, sizeof its, ", cpu %.3f ms", worst->CpuMilliseconds);
    std::snprintf(
        line, sizeof line,
        "frame-times frames %zu median %.3f ms worst %.3f ms at frame %zu (%.3f s in%s): ", n,
        Median(wall), worst->Milliseconds, static_cast<size_t>(worst - _frames.begin()) + 1,
        worst->At, its);
    std::string report = line + Describe(worst->Did);
    if (haveCpu) {
        // The frame with the most CPU time need not be the one with the longest wall time, so it
        // is searched for separately.
        const auto busiest = std::max_element(_frames.begin(), _frames.end(), [](auto& a, auto& b) {
            return a.CpuMilliseconds < b.CpuMilliseconds;
        });
        std::snprintf(line, sizeof line, "; cpu median %.3f ms worst %.3f ms at frame %zu",
                      Median(cpu), busiest->CpuMilliseconds,
                      static_cast<size_t>(busiest - _frames.begin()) + 1);
        report += line;
    }
    return report;
}

std::vector<std::string> FrameTimes::SlowFrames() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < _frames.size(); ++i) {
        const Frame& f = _frames[i];
        // A frame of exactly 2 ms is within the budget.
        if (f.Milliseconds <= BUDGET_MS) continue;
        char cpu[40] = "";
        // Decided frame by frame, whereas Report shows CPU times only if all frames have them.
        if (f.CpuMilliseconds >= 0)
            std::snprintf(cpu, sizeof cpu, " (cpu %.3f ms)", f.CpuMilliseconds);
        char head[128];
        std::snprintf(head, sizeof head, "slow-frame %zu at %.3f s %.3f ms%s: ", i + 1, f.At,
                      f.Milliseconds, cpu);
        lines.push_back(head + Describe(f.Did));
    }
    return lines;
}

}  // namespace app
