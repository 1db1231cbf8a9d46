#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameTimes.h"

TEST(FrameTimes, ReportsTheMedianAndTheWorstOnceEnoughFramesRan) {
    struct Case {
        std::vector<double> Times;
        std::string Line;
    };
    const Case cases[] = {
        {{3.0, 1.0, 2.0}, "frame-times frames 3 median 2.000 ms worst 3.000 ms"},
        {{0.5, 4.0, 1.5, 1.0}, "frame-times frames 4 median 1.250 ms worst 4.000 ms"},
        {{0.25}, "frame-times frames 1 median 0.250 ms worst 0.250 ms"},
    };
    for (const Case& c : cases) {
        app::FrameTimes times(c.Times.size());
        for (size_t i = 0; i < c.Times.size(); ++i) {
            EXPECT_FALSE(times.Done());
            EXPECT_EQ(times.Add(c.Times[i]), i + 1 == c.Times.size());
        }
        EXPECT_FALSE(times.Add(99.0));  // frames after the last one wanted are not counted
        EXPECT_EQ(times.Report(), c.Line);
    }
}
