// The real executable driven by scripts, as a player or a bug report would drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BoardLines.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace {

using AppRun = testing_support::CommandRun;

// Runs ghost-pairs headless on `dataDir` with the script on its standard input.
AppRun RunApp(const std::string& dataDir, const std::string& script) {
    testing_support::TempFolder scratch;
    const auto scriptFile = scratch / "script.txt";
    testing_support::TempFolder::WriteFile(scriptFile, script);
    const std::string command = std::string("'") + GP_BINARY_DIR +
                                "/ghost-pairs' --headless --seed 3 --data-dir '" + dataDir +
                                "' --script '" + scriptFile.string() + "' 2>/dev/null";
    return testing_support::RunCommand(command);
}

using testing_support::CardsByPicture;

// The number after `word ` in the last line that has it, or -1.
double LastNumberAfter(const std::string& out, const std::string& word) {
    const size_t at = out.rfind(word + " ");
    if (at == std::string::npos) return -1;
    return std::stod(out.substr(at + word.size() + 1));
}

constexpr const char* HOME_NEW_GAME = "Canvas/Panels/Home/StartButtons/NewGame";
constexpr const char* HOME_CONTINUE = "Canvas/Panels/Home/StartButtons/Continue";
constexpr const char* EASY_PACKAGE = "Canvas/Panels/Packages/List/Package";
constexpr const char* PAUSE_BUTTON = "Canvas/Panels/Game/BottomBar/Pause";
constexpr const char* PAUSE_CONTINUE = "Canvas/Panels/Pause/Dialog/Continue";
constexpr const char* END_RESTART = "Canvas/Panels/EndGame/Card/Restart";

// From the start through the home intro and the package list to a dealt Easy board in play.
std::string StartEasyGame() {
    return std::string("frames 1\nwait 2.5\nclick ") + HOME_NEW_GAME + "\nwait 0.6\nclick " +
           EASY_PACKAGE + "\nwait 3.5\n";
}

std::string TurnPair(const std::vector<std::string>& cards) {
    return "click " + cards[0] + "\nwait 0.4\nclick " + cards[1] + "\nwait 1\n";
}

TEST(App, PlaysFromTheHomeScreenThroughPauseAndTimeOverToTheEndScreenAndARestart) {
    testing_support::TempFolder data;
    const AppRun look = RunApp(data.Path().string(), StartEasyGame() + "state\nboard\nquit\n");
    ASSERT_EQ(look.Exit, 0) << look.Out;
    EXPECT_NE(look.Out.find("state GamePlay"), std::string::npos) << look.Out;
    const auto pairs = CardsByPicture(look.Out);
    ASSERT_EQ(pairs.size(), 2u) << look.Out;

    // The same seed deals the same board: clear it, pause, continue, and let the time run out.
    std::string play = StartEasyGame();
    for (const auto& [picture, cards] : pairs) {
        ASSERT_EQ(cards.size(), 2u) << picture;
        play += TurnPair(cards);
    }
    play += "wait 1.5\nscore\nboard\n";
    play += std::string("click ") + PAUSE_BUTTON + "\nwait 0.5\nstate\nscore\nwait 5\nscore\n";
    play += std::string("click ") + PAUSE_CONTINUE + "\nwait 0.5\nstate\n";
    play += "wait 90\nstate\nscore\n";
    play += std::string("click ") + END_RESTART + "\nwait 0.5\nstate\nscore\nquit\n";
    const AppRun run = RunApp(data.Path().string(), play);
    ASSERT_EQ(run.Exit, 0) << run.Out;

    // The cleared board earned points for the time left and was followed by a new one.
    EXPECT_GT(LastNumberAfter(run.Out.substr(0, run.Out.find("board difficulty")), "score"), 0)
        << run.Out;
    EXPECT_EQ(CardsByPicture(run.Out).size(), 2u) << run.Out;
    const size_t paused = run.Out.find("state Pause");
    ASSERT_NE(paused, std::string::npos) << run.Out;
    // The countdown stood still in the pause: the two readings there are equal.
    const std::string pause = run.Out.substr(paused);
    const size_t first = pause.find("time ");
    const size_t second = pause.find("time ", first + 1);
    ASSERT_NE(second, std::string::npos) << run.Out;
    EXPECT_EQ(pause.substr(first, pause.find('\n', first) - first),
              pause.substr(second, pause.find('\n', second) - second));
    const size_t over = run.Out.find("state EndGame");
    ASSERT_NE(over, std::string::npos) << run.Out;
    EXPECT_GT(run.Out.find("state GamePlay", paused), paused) << "continue went back to play";
    // Restart from the end screen: a new game, score back to 0.
    const size_t restarted = run.Out.find("state GamePlay", over);
    ASSERT_NE(restarted, std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("score 0 ", restarted), std::string::npos) << run.Out;
}

TEST(App, AGameQuitInTheMiddleContinuesInANewProcess) {
    testing_support::TempFolder data;
    const AppRun look = RunApp(data.Path().string(), StartEasyGame() + "board\nquit\n");
    const auto pairs = CardsByPicture(look.Out);
    ASSERT_EQ(pairs.size(), 2u) << look.Out;

    const AppRun half =
        RunApp(data.Path().string(),
               StartEasyGame() + TurnPair(pairs.begin()->second) + "wait 0.5\nscore\nquit\n");
    ASSERT_EQ(half.Exit, 0) << half.Out;
    const double score = LastNumberAfter(half.Out, "score");
    ASSERT_GE(score, 0) << half.Out;

    // The home screen of a new process offers to continue; the board comes back without the pair.
    const AppRun again =
        RunApp(data.Path().string(), std::string("frames 1\nwait 2.5\nclick ") + HOME_CONTINUE +
                                         "\nwait 3\nstate\nscore\nboard\nquit\n");
    ASSERT_EQ(again.Exit, 0) << again.Out;
    EXPECT_NE(again.Out.find("state GamePlay"), std::string::npos) << again.Out;
    EXPECT_EQ(LastNumberAfter(again.Out, "score"), score) << again.Out;
    EXPECT_NE(again.Out.find("board difficulty 0 stage 0 cards 2"), std::string::npos) << again.Out;
    EXPECT_EQ(CardsByPicture(again.Out).size(), 1u) << again.Out;
}

TEST(App, TheDriverShowsCardsWithPlaceSideAndPositionLabelsWithTextAndTheHistory) {
    testing_support::TempFolder data;
    const AppRun run = RunApp(
        data.Path().string(),
        std::string("frames 1\nwait 2.5\nclick ") + HOME_NEW_GAME + "\nwait 0.6\nclick " +
            EASY_PACKAGE + "\nwait 1.5\nboard\nstate\ndump Canvas/Panels/Game/TopBar\nquit\n");
    ASSERT_EQ(run.Exit, 0) << run.Out;
    const std::regex card(
        R"(Canvas/Panels/Game/Board/Card_(\d)_(\d) (\d),(\d) [a-z]+ up at (-?[0-9.]+),(-?[0-9.]+))");
    std::set<std::pair<std::string, std::string>> positions;
    for (auto it = std::sregex_iterator(run.Out.begin(), run.Out.end(), card);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        EXPECT_EQ(m[1].str() + m[2].str(), m[3].str() + m[4].str()) << "the name is the place";
        positions.emplace(m[5].str(), m[6].str());
    }
    EXPECT_EQ(positions.size(), 4u) << "four cards, each in its own position\n" << run.Out;
    EXPECT_NE(run.Out.find("state GamePlay history None\n"), std::string::npos) << run.Out;
    // The countdown's label shows the whole seconds left while the board is revealed.
    EXPECT_NE(run.Out.find("Timer [Text] \"30\"\n"), std::string::npos) << run.Out;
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
    const AppRun run =
        RunApp(data.Path().string(), "frames 2\ndeal 2 10\nplay 0.2\nboard\nstate\n");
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
