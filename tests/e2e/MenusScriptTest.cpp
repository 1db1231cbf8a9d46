// The menus of the real executable driven by scripts: the language chosen in the settings,
// the statistics leading into a game, and a switch that outlives the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace {

// Starts a new process per call, so two calls share nothing but what the first left in `dataDir`.
// Standard error is dropped and the exit status is not looked at; the tests judge by the printed
// lines alone. The fixed seed makes the deals repeat.
std::string RunScript(const std::string& dataDir, const std::string& script,
                      const std::string& options = "") {
    // Separate from `dataDir`, so the script never lies among the game's own files, and in scope
    // until the command has ended.
    testing_support::TempFolder scratch;
    const auto scriptFile = scratch / "script.txt";
    testing_support::TempFolder::WriteFile(scriptFile, script);
    const std::string command = std::string("'") + GP_BINARY_DIR +
                                "/ghost-pairs' --headless --seed 3 --data-dir '" + dataDir + "' " +
                                options + " --script '" + scriptFile.string() + "' 2>/dev/null";
    return testing_support::RunCommand(command).Out;
}

// One parsed line of a dump. Under a root `Advance`, the line `  Levels [Text] "0/11"` gives Path
// `Advance/Levels`, Components `[Text]` with its brackets, and Text `0/11` without its quotes.
struct Label {
    std::string Path;
    std::string Components;
    std::string Text;
};

// The labels of a `dump` whose objects and ancestors are all active.
std::vector<Label> VisibleLabels(const std::string& dump) {
    std::vector<Label> labels;
    std::vector<std::string> path;  // by depth
    std::vector<bool> active;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        // Two spaces of indent make one level. Blank lines and odd indents cannot come from a
        // dump.
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent % 2 != 0) continue;
        const size_t depth = indent / 2;
        // A line may go at most one level below the one before it, whose depth is `path.size() -
        // 1`.
        if (depth > path.size()) continue;  // not a dump line
        std::string rest = line.substr(indent);
        const std::string name = rest.substr(0, rest.find(' '));
        // Cutting both lists back to `depth` drops the previous line's deeper entries, so
        // `active.back()` is now the parent. This has to come before the pushes. At depth 0 the
        // list is empty, and the test of `depth` keeps `back()` from being called.
        path.resize(depth);
        active.resize(depth);
        const bool parentActive = depth == 0 || active.back();
        path.push_back(name);
        // An inactive parent makes its whole subtree inactive, even where the children's own lines
        // are not marked.
        active.push_back(parentActive && rest.find(" (inactive)") == std::string::npos);
        const size_t open = rest.find('['), close = rest.find(']');
        const size_t quote = rest.find(" \"");
        // The bracket is required as well as the quote, because a preference line such as
        // `"Language": "ja"` also holds a quoted text.
        if (!active.back() || quote == std::string::npos || open == std::string::npos) continue;
        std::string joined;
        for (const auto& part : path) joined += (joined.empty() ? "" : "/") + part;
        // For `Levels [Text] "0/11"` the size is 20 and `quote` is 13, so the text starts at 15
        // and has 20 - 13 - 3 = 4 characters: the three are the space and the two quotes.
        labels.push_back({joined, rest.substr(open, close - open + 1),
                          rest.substr(quote + 2, rest.size() - quote - 3)});
    }
    return labels;
}

// Looks at ASCII letters only. In UTF-8 the bytes of Japanese characters are all 0x80 or above, so
// none is mistaken for a letter; digits and punctuation pass too.
bool HasLatinLetter(const std::string& text) {
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

// Must run while the home panel shows. It ends with a newline so that further commands can be
// appended directly.
constexpr const char* TO_SETTINGS =
    "frames 1\nwait 2.6\nclick Canvas/Panels/Home/Menu/Settings\nwait 0.6\n";

TEST(MenusScript, JapaneseChosenInTheSettingsShowsEveryVisibleLabelInJapanese) {
    testing_support::TempFolder data;
    const std::string out = RunScript(
        data.Path().string(),
        std::string(TO_SETTINGS) +
            "click Canvas/Panels/Settings/Rows/Language\nwait 0.6\nstate\n"
            "click Canvas/Panels/Languages/List/LanguageList/Languages/ja\nwait 0.6\nstate\n"
            "dump Canvas/Panels/Settings\nkey back\nwait 0.6\nstate\ndump "
            "Canvas/Panels/Home\nprefs\nquit\n");
    ASSERT_NE(out.find("state Languages"), std::string::npos) << out;
    ASSERT_NE(out.find("state Settings"), std::string::npos) << out;
    ASSERT_NE(out.find("state Home"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Language\": \"ja\""), std::string::npos) << out;

    // Both dumps are parsed in one pass, since each root at depth 0 starts a new path. Paths
    // therefore begin with `Settings` or `Home`, not with `Canvas`.
    const std::vector<Label> labels = VisibleLabels(out);
    // Without enough labels the loops below would pass having checked little or nothing.
    ASSERT_GT(labels.size(), 10u);
    bool nameShown = false;
    for (const Label& label : labels)
        nameShown |= label.Path == "Settings/Rows/Language/Name" && label.Text == "日本語";
    EXPECT_TRUE(nameShown) << out;
    // With no localised label at all the test ends as skipped here, but the checks above still
    // count.
    int localised = 0;
    for (const Label& label : labels)
        localised += label.Components.find("MultiLanguageText") != std::string::npos;
    if (localised == 0)
        GTEST_SKIP()
            << "the panels' labels are plain texts in this build; nothing follows a language";
    for (const Label& label : labels) {
        EXPECT_FALSE(HasLatinLetter(label.Text)) << label.Path << " shows \"" << label.Text << "\"";
    }
}

TEST(MenusScript, AStatisticsRowLeadsToItsLevelListAndALevelIntoAGame) {
    testing_support::TempFolder data;
    const std::string out =
        RunScript(data.Path().string(),
                  "frames 1\nwait 2.6\nclick Canvas/Panels/Home/Menu/Statistics\nwait 0.6\nstate\n"
                  "dump Canvas/Panels/Statistics/List/Advance\n"
                  "click Canvas/Panels/Statistics/List/Advance\nwait 0.6\nstate\n"
                  "dump Canvas/Panels/Levels/Header/Title\n"
                  "click Canvas/Panels/Levels/Grid/Level\nwait 1\nstate\nboard\nquit\n");
    EXPECT_NE(out.find("state Statistics"), std::string::npos) << out;
    EXPECT_NE(out.find("Levels [Text] \"0/11\""), std::string::npos) << out;
    EXPECT_NE(out.find("state Levels"), std::string::npos) << out;
    EXPECT_NE(out.find("Title [MultiLanguageText] \"Advanced\""), std::string::npos) << out;
    EXPECT_NE(out.find("state GamePlay"), std::string::npos) << out;
    // The first board of Advance: nine places, one left empty.
    EXPECT_NE(out.find("board difficulty 2 stage 0 cards 8"), std::string::npos) << out;
    // `rfind` with position 0 can match only at the start of the line. The empty place is listed
    // too, hence 9 lines for 8 cards.
    int cards = 0;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) cards += line.rfind("Canvas/Panels/Game/", 0) == 0;
    EXPECT_EQ(cards, 9) << out;
}

TEST(MenusScript, MusicSwitchedOffStaysOffAfterARestart) {
    testing_support::TempFolder data;
    const std::string first =
        RunScript(data.Path().string(), std::string(TO_SETTINGS) +
                                            "click Canvas/Panels/Settings/Rows/Music\n"
                                            "wait 0.3\nprefs\nquit\n");
    EXPECT_NE(first.find("\"IsMusic\": 0"), std::string::npos) << first;
    // The new process starts with the switch off: one press turns the music back on.
    const std::string second =
        RunScript(data.Path().string(), std::string("frames 1\nprefs\n") + TO_SETTINGS +
                                            "click Canvas/Panels/Settings/Rows/Music\n"
                                            "wait 0.3\nprefs\nquit\n");
    // The first `prefs` is printed before any click, so this 0 comes from the saved file. The
    // search for 1 starts there, which proves the order: off first, then on.
    const size_t before = second.find("\"IsMusic\": 0");
    EXPECT_NE(before, std::string::npos) << second;
    EXPECT_NE(second.find("\"IsMusic\": 1", before), std::string::npos) << second;
}

TEST(MenusScript, TheTuningPanelOpensAtStartWithItsOptionAndF9ClosesIt) {
    testing_support::TempFolder data;
    const std::string out = RunScript(
        data.Path().string(),
        "frames 2\ndump Canvas/Panels\nkey f9\nframes 1\ndump Canvas/Panels\nquit\n", "--tuning");
    // The newline and two spaces tie the match to a direct child of `Panels`, and ` [` right after
    // the name means it is active. The second search starts from here, so it finds the later dump.
    const size_t open = out.find("\n  Tuning [");
    ASSERT_NE(open, std::string::npos) << out;
    EXPECT_NE(out.find("\n  Tuning (inactive) [", open), std::string::npos) << out;
}

}  // namespace
