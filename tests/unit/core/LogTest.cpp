/*
 * Checks that a capture records log lines with their level and their joined text, and that a
 * second capture works after the first has gone out of scope.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

TEST(Log, CaptureReceivesLinesAtTheirLevelAndRestoresOnExit) {
    {
        testing_support::LogCapture capture;
        engine::Log::Warning("store file ", 3, " unreadable");
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].Level, engine::LogLevel::Warning);
        EXPECT_EQ(capture.Lines()[0].Text, "store file 3 unreadable");
    }
    testing_support::LogCapture second;
    engine::Log::Debug("after");
    EXPECT_EQ(second.Count("after"), 1);
}
