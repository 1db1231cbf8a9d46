/*
 * Checks how command-line arguments become app::Options, and that the written descriptions of the
 * options keep step with the code. The parsing tests hand ParseOptions a list of arguments, then
 * look at the filled struct, or at the error text when it returns false. The last test takes the
 * synopses built from OptionTable and compares them with the README's table and the usage text, so
 * an option added, renamed or moved in the table has to change in the README as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Options.h"

namespace {

TEST(Options, ParsesEveryKindOfArgument) {
    app::Options o;
    std::string error;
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
    // Parsed into the same struct again: the later mode has to replace "memory".
    ASSERT_TRUE(app::ParseOptions({"--autoplay=perfect"}, o, error)) << error;
    EXPECT_EQ(o.AutoPlay, "perfect");
}

TEST(Options, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> Args;
        std::string Reason;
    };
    // Each Reason is searched for inside the message, so the words around it may change freely.
    // The last case shows that the mode must be joined with '=': given as two arguments, the mode
    // counts as empty and the message quotes ''.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--platform", "amiga"}, "android, ios or desktop"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--autoplay=cheat"}, "--autoplay must be memory or perfect, not 'cheat'"},
        {{"--autoplay"}, "--autoplay must be memory or perfect"},
        {{"--games", "two"}, "whole number"},
        {{"--frame-times", "0"}, "--frame-times needs at least 1"},
        {{"--autoplay", "memory"}, "--autoplay must be memory or perfect, not ''"},
    };
    for (const auto& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.Args, o, error)) << c.Args[0];
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

// The README's table of options, as "--name VALUE" for each option its first column names, in
// its order: "| `--help`, `--version` | ..." gives "--help" and "--version".
std::vector<std::string> ReadmeOptions() {
    // A README that cannot be opened gives an empty list, which the calling test reports.
    std::ifstream file(std::string(GP_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> names;
    std::string line;
    bool inTable = false;
    while (std::getline(text, line)) {
        if (line == "| option | meaning |") {
            inTable = true;
        } else if (inTable && !line.starts_with("|")) {
            break;
        } else if (inTable && !line.starts_with("|---")) {
            // The search starts at 1 to pass the bar that opens the row; backticked words in the
            // meaning column are cut off.
            const std::string first = line.substr(0, line.find('|', 1));
            for (size_t open = first.find('`'); open != std::string::npos;
                 open = first.find('`', open)) {
                const size_t close = first.find('`', open + 1);
                names.push_back(first.substr(open + 1, close - open - 1));
                open = close + 1;
            }
        }
    }
    return names;
}

TEST(Options, TheReadmeListsEveryOptionAsTheUsageWritesIt) {
    std::vector<std::string> table;
    for (const auto& option : app::OptionTable()) table.push_back(app::OptionSynopsis(option));
    const std::vector<std::string> readme = ReadmeOptions();
    ASSERT_FALSE(readme.empty()) << "no table of options in README.md";
    EXPECT_EQ(readme, table);
    // The usage names each of them too, at the start of its line.
    const std::string usage = app::Usage();
    for (const auto& synopsis : table) {
        // The line break and two spaces pin the match to the start of a usage line, and the
        // trailing space keeps a longer word with the same beginning from matching.
        EXPECT_NE(usage.find("\n  " + synopsis + " "), std::string::npos) << synopsis;
    }
}

}  // namespace
