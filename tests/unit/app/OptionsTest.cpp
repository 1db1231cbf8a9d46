/*
 * Feeds argument lists to ParseOptions and checks both outcomes: true with the fields filled in,
 * or false with a reason in the error string.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, ParsesEveryKindOfArgument) {
    app::Options o;
    std::string error;
    // Switches and options that take a value are mixed in one list, so a switch that swallowed the
    // next word, or a value left unread, would upset the arguments after it.
    ASSERT_TRUE(app::ParseOptions(
        {"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/gp",
         "--system-language", "zh-TW", "--offline", "--platform", "android", "--ads-fail",
         "--tuning", "--report-startup", "--frame-times", "300", "--report-frames"},
        o, error))
        << error;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 120u);
    EXPECT_EQ(o.Seed, 7u);
    EXPECT_EQ(o.DataDir, "/tmp/gp");
    EXPECT_EQ(o.SystemLanguage, "zh-TW");
    EXPECT_TRUE(o.Offline);
    EXPECT_EQ(o.Platform, "android");
    EXPECT_TRUE(o.AdsFail);
    EXPECT_TRUE(o.Tuning);
    EXPECT_TRUE(o.ReportStartup);
    EXPECT_EQ(o.FrameTimes, 300u);
    EXPECT_TRUE(o.ReportFrames);
}

TEST(Options, TakesTheBotsModeAndNumberOfGames) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions({"--headless", "--autoplay=memory", "--games", "3"}, o, error))
        << error;
    EXPECT_EQ(o.AutoPlay, "memory");
    EXPECT_EQ(o.Games, 3u);
    // The same Options object is parsed into again, so the new mode has to replace "memory".
    ASSERT_TRUE(app::ParseOptions({"--autoplay=perfect"}, o, error)) << error;
    EXPECT_EQ(o.AutoPlay, "perfect");
}

TEST(Options, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> Args;
        std::string Reason;
    };
    // Each reason is only a part of the message to look for. "12abc" must fail although it starts
    // with digits, and "0" is a whole number but still too few for --frame-times.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--platform", "amiga"}, "android, ios or desktop"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--autoplay=cheat"}, "--autoplay must be memory or perfect, not 'cheat'"},
        {{"--autoplay"}, "--autoplay must be memory or perfect"},
        {{"--games", "two"}, "whole number"},
        {{"--frame-times", "0"}, "at least one frame"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so nothing carries over from the list before.
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.Args, o, error)) << c.Args[0];
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

}  // namespace
