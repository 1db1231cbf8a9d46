#include "app/FrameTimes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace app {

bool FrameTimes::Add(double milliseconds, double at, const engine::FrameActivity& did) {
    if (Done()) return false;
    _frames.push_back({milliseconds, at, did});
    return Done();
}

std::string FrameTimes::Describe(const engine::FrameActivity& did) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%" PRIu32 " pictures decoded, %" PRIu32 " uploads (%" PRIu64 " px), %" PRIu32
                  " glyphs, %" PRIu32 " saves, ",
                  did.PicturesDecoded, did.Uploads, did.UploadedPixels, did.GlyphsRendered,
                  did.SavesWritten);
    std::string described = text;
    if (!did.FullRedraw && did.Graphics == 0) return described + "nothing drawn";
    std::snprintf(text, sizeof text, "%s redraw of %" PRIu32 " graphics",
                  did.FullRedraw ? "full" : "partial", did.Graphics);
    described += text;
    // Only a target that keeps its pixels between frames looks for changed rects.
    if (did.ChangedRects > 0) {
        std::snprintf(text, sizeof text, " (%" PRIu32 " changed rects, %.0f%% of the target)",
                      did.ChangedRects, did.ChangedShare * 100);
        described += text;
    }
    return described;
}

std::string FrameTimes::Report() const {
    std::vector<double> sorted;
    for (const Frame& f : _frames) sorted.push_back(f.Milliseconds);
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n == 0       ? 0
                          : n % 2 == 1 ? sorted[n / 2]
                                       : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    char line[160];
    if (n == 0) {
        std::snprintf(line, sizeof line, "frame-times frames 0 median 0.000 ms worst 0.000 ms");
        return line;
    }
    // The first of equal worst frames.
    const auto worst = std::max_element(_frames.begin(), _frames.end(), [](auto& a, auto& b) {
        return a.Milliseconds < b.Milliseconds;
    });
    std::snprintf(
        line, sizeof line,
        "frame-times frames %zu median %.3f ms worst %.3f ms at frame %zu (%.3f s in): ", n, median,
        worst->Milliseconds, static_cast<size_t>(worst - _frames.begin()) + 1, worst->At);
    return line + Describe(worst->Did);
}

std::vector<std::string> FrameTimes::SlowFrames() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < _frames.size(); ++i) {
        const Frame& f = _frames[i];
        if (f.Milliseconds <= BUDGET_MS) continue;
        char head[96];
        std::snprintf(head, sizeof head, "slow-frame %zu at %.3f s %.3f ms: ", i + 1, f.At,
                      f.Milliseconds);
        lines.push_back(head + Describe(f.Did));
    }
    return lines;
}

}  // namespace app
