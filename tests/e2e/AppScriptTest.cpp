// The real executable driven by scripts, as a player or a bug report would drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct AppRun {
    int Exit = -1;
    std::string Out;
};

// Runs ghost-pairs headless on `dataDir` with the script on its standard input.
AppRun RunApp(const std::string& dataDir, const std::string& script) {
    testing_support::TempFolder scratch;
    const auto scriptFile = scratch / "script.txt";
    testing_support::TempFolder::WriteFile(scriptFile, script);
    const std::string command = std::string("'") + GP_BINARY_DIR + "/ghost-pairs' --headless --seed 3 --data-dir '" +
                                dataDir + "' --script '" + scriptFile.string() + "' 2>/dev/null";
    AppRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Card paths by picture, from the output of `board`.
std::map<std::string, std::vector<std::string>> Pairs(const std::string& boardOutput) {
    std::map<std::string, std::vector<std::string>> pairs;
    std::istringstream in(boardOutput);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string path, place, picture, side;
        if (!(words >> path >> place >> picture >> side) || path.rfind("Canvas/", 0) != 0) continue;
        if (picture != "(empty)") pairs[picture].push_back(path);
    }
    return pairs;
}

TEST(App, ClearsTheFirstBoardByClicksAndContinuesItAfterARestart) {
    testing_support::TempFolder data;
    const std::string start = "frames 1\nwait 3.5\n";
    const AppRun look = RunApp(data.Path().string(), start + "board\nquit\n");
    ASSERT_EQ(look.Exit, 0) << look.Out;
    const auto pairs = Pairs(look.Out);
    ASSERT_EQ(pairs.size(), 2u) << look.Out;

    // The same seed deals the same board: turn both pairs.
    std::string play = start;
    for (const auto& [picture, cards] : pairs) {
        ASSERT_EQ(cards.size(), 2u) << picture;
        play += "click " + cards[0] + "\nwait 0.4\nclick " + cards[1] + "\nwait 1\n";
    }
    const AppRun round = RunApp(data.Path().string(), play + "wait 0.5\nscore\nstate\nquit\n");
    ASSERT_EQ(round.Exit, 0) << round.Out;
    EXPECT_NE(round.Out.find("state GamePlay"), std::string::npos) << round.Out;
    int score = -1;
    std::sscanf(round.Out.substr(round.Out.find("score ")).c_str(), "score %d", &score);
    EXPECT_GT(score, 0) << round.Out;

    // A new process on the same data folder continues the saved game with its points.
    const AppRun again = RunApp(data.Path().string(), "frames 1\nwait 0.2\nscore\nboard\nquit\n");
    ASSERT_EQ(again.Exit, 0) << again.Out;
    EXPECT_NE(again.Out.find("score " + std::to_string(score) + " "), std::string::npos) << again.Out;
    EXPECT_NE(again.Out.find("board difficulty 0 stage 0"), std::string::npos) << again.Out;
}

TEST(App, TheDriverShowsCardsWithPlaceSideAndPositionLabelsWithTextAndTheHistory) {
    testing_support::TempFolder data;
    const AppRun run = RunApp(data.Path().string(),
                              "frames 1\nwait 1\nboard\nstate\ndump Canvas/Game/TopBar\nquit\n");
    ASSERT_EQ(run.Exit, 0) << run.Out;
    const std::regex card(R"(Canvas/Game/Board/Card_(\d)_(\d) (\d),(\d) [a-z]+ up at (-?[0-9.]+),(-?[0-9.]+))");
    std::set<std::pair<std::string, std::string>> positions;
    for (auto it = std::sregex_iterator(run.Out.begin(), run.Out.end(), card); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        EXPECT_EQ(m[1].str() + m[2].str(), m[3].str() + m[4].str()) << "the name is the place";
        positions.emplace(m[5].str(), m[6].str());
    }
    EXPECT_EQ(positions.size(), 4u) << "four cards, each in its own position\n" << run.Out;
    EXPECT_NE(run.Out.find("state GamePlay history None\n"), std::string::npos) << run.Out;
    // The countdown's label shows the whole seconds left while the board is revealed.
    EXPECT_NE(run.Out.find("  Time [Text] \"30\"\n"), std::string::npos) << run.Out;
}

TEST(App, ReportsABadScriptLineWithAFailingExitCode) {
    testing_support::TempFolder data;
    const AppRun run = RunApp(data.Path().string(), "frames 1\nclick Canvas/Nowhere\nframes 1\n");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find("cannot click Canvas/Nowhere"), std::string::npos) << run.Out;
}

// "deal" puts the game on any stage in play; "play" runs it for real seconds; a stage that does
// not exist is an error.
TEST(App, TheDriverDealsAStageAndPlaysItInRealTime) {
    testing_support::TempFolder data;
    const AppRun run = RunApp(data.Path().string(), "frames 2\ndeal 2 10\nplay 0.2\nboard\nstate\n");
    EXPECT_EQ(run.Exit, 0) << run.Out;
    EXPECT_NE(run.Out.find("dealt difficulty 2 stage 10 cards 48\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("board difficulty 2 stage 10 cards 48\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("state GamePlay"), std::string::npos) << run.Out;
    for (const char* bad : {"deal 2 11", "deal 3 0", "deal 2", "deal -1 0", "play", "play soon"}) {
        SCOPED_TRACE(bad);
        const AppRun failed = RunApp(data.Path().string(), std::string("frames 2\n") + bad + "\n");
        EXPECT_EQ(failed.Exit, 1);
        EXPECT_NE(failed.Out.find("error:"), std::string::npos) << failed.Out;
    }
}

}  // namespace
