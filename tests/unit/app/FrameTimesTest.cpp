#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameTimes.h"

TEST(FrameTimes, ReportsTheMedianAndTheWorstOnceEnoughFramesRan) {
    struct Case {
        std::vector<double> Times;
        std::string Line;
    };
    const std::string idle =
        "0 pictures decoded, 0 uploads (0 px), 0 glyphs, 0 saves, nothing drawn";
    const Case cases[] = {
        {{3.0, 1.0, 2.0}, "frame-times frames 3 median 2.000 ms worst 3.000 ms at frame 1"},
        {{0.5, 4.0, 1.5, 1.0}, "frame-times frames 4 median 1.250 ms worst 4.000 ms at frame 2"},
        {{0.25}, "frame-times frames 1 median 0.250 ms worst 0.250 ms at frame 1"},
        {{1.0, 1.5, 1.5}, "frame-times frames 3 median 1.500 ms worst 1.500 ms at frame 2"},
    };
    for (const Case& c : cases) {
        app::FrameTimes times(c.Times.size());
        for (size_t i = 0; i < c.Times.size(); ++i) {
            EXPECT_FALSE(times.Done());
            EXPECT_EQ(times.Add(c.Times[i], 0.5 * i), i + 1 == c.Times.size());
        }
        EXPECT_FALSE(times.Add(99.0));  // frames after the last one wanted are not counted
        const std::string report = times.Report();
        EXPECT_EQ(report.substr(0, c.Line.size()), c.Line);
        EXPECT_EQ(report.substr(report.size() - idle.size()), idle) << report;
    }
}

// The worst frame says when it ran and what the game did in it; each frame over the budget
// gets its own line, in the order they ran.
TEST(FrameTimes, NamesWhatTheSlowFramesDid) {
    app::FrameTimes times(4);
    engine::FrameActivity decoding;
    decoding.PicturesDecoded = 12;
    decoding.Uploads = 12;
    decoding.UploadedPixels = 307200;
    decoding.FullRedraw = true;
    decoding.Graphics = 150;
    decoding.ChangedRects = 9;
    decoding.ChangedShare = 0.254;
    engine::FrameActivity saving;
    saving.SavesWritten = 1;
    saving.GlyphsRendered = 3;
    saving.Graphics = 40;
    times.Add(0.4, 0.0);
    times.Add(2.5, 0.25, saving);
    times.Add(14.0, 3.9375, decoding);
    times.Add(2.0, 4.0, decoding);  // at the budget, not over it
    EXPECT_EQ(times.Report(),
              "frame-times frames 4 median 2.250 ms worst 14.000 ms at frame 3 (3.938 s in): 12 "
              "pictures decoded, 12 uploads (307200 px), 0 glyphs, 0 saves, full redraw of 150 "
              "graphics (9 changed rects, 25% of the target)");
    EXPECT_EQ(times.SlowFrames(),
              (std::vector<std::string>{
                  "slow-frame 2 at 0.250 s 2.500 ms: 0 pictures decoded, 0 uploads (0 px), 3 "
                  "glyphs, 1 saves, partial redraw of 40 graphics",
                  "slow-frame 3 at 3.938 s 14.000 ms: 12 pictures decoded, 12 uploads (307200 "
                  "px), 0 glyphs, 0 saves, full redraw of 150 graphics (9 changed rects, 25% of "
                  "the target)"}));
}

// Beside each wall time, the thread's CPU time: a frame that waited for the core (its CPU time
// far below its wall time) is told apart from the frame that did the most work.
TEST(FrameTimes, GivesEachFramesCpuTimeBesideItsWallTime) {
    app::FrameTimes times(4);
    engine::FrameActivity drawing;
    drawing.FullRedraw = true;
    drawing.Graphics = 36;
    times.Add(0.4, 0.0, {}, 0.3);
    times.Add(2.5, 0.25, drawing, 2.4);
    times.Add(14.0, 0.5, drawing, 1.2);  // other processes held the core
    times.Add(1.0, 0.75, {}, 0.7);
    EXPECT_EQ(times.Report(),
              "frame-times frames 4 median 1.750 ms worst 14.000 ms at frame 3 (0.500 s in, cpu "
              "1.200 ms): 0 pictures decoded, 0 uploads (0 px), 0 glyphs, 0 saves, full redraw "
              "of 36 graphics; cpu median 0.950 ms worst 2.400 ms at frame 2");
    EXPECT_EQ(times.SlowFrames(),
              (std::vector<std::string>{
                  "slow-frame 2 at 0.250 s 2.500 ms (cpu 2.400 ms): 0 pictures decoded, 0 "
                  "uploads (0 px), 0 glyphs, 0 saves, full redraw of 36 graphics",
                  "slow-frame 3 at 0.500 s 14.000 ms (cpu 1.200 ms): 0 pictures decoded, 0 "
                  "uploads (0 px), 0 glyphs, 0 saves, full redraw of 36 graphics"}));
}
