// The real executable as the desktop runs it: ended by a signal, and started twice on one data
// folder.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GameSave.h"
#include "gameplay/Scores.h"
#include "tests/support/BoardLines.h"
#include "tests/support/Command.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A running copy of ghost-pairs with pipes to its standard input and from its standard error.
class GameProcess {
public:
    GameProcess(const std::string& dataDir, std::vector<std::string> args) {
        int in[2], err[2];
        if (::pipe(in) != 0 || ::pipe(err) != 0) return;
        // With --verbose, so the start-up line it waits for is written.
        args.insert(args.begin(), {std::string(GP_BINARY_DIR) + "/ghost-pairs", "--verbose",
                                   "--seed", "3", "--data-dir", dataDir});
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(err[1], 2);
            // The script's answers too, in the order they come with the log.
            ::dup2(err[1], 1);
            ::close(in[1]);
            ::close(err[0]);
            // A window needs a display; without one, SDL's dummy driver stands in for it.
            if (std::getenv("DISPLAY") == nullptr) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(err[1]);
        _stdin = in[1];
        _stderr = err[0];
    }
    ~GameProcess() {
        if (_pid > 0 && !_exited) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_stdin >= 0) ::close(_stdin);
        if (_stderr >= 0) ::close(_stderr);
    }

    // Reads its log until a line holds `text`; false if it ends or `limit` passes first.
    bool WaitForLog(const std::string& text,
                    std::chrono::seconds limit = std::chrono::seconds(30)) {
        // Fixed once before the loop, so a game that keeps logging other lines cannot stretch the
        // limit.
        const auto end = Clock::now() + limit;
        // Searches everything read so far, so a text split between two reads is found and one that
        // arrived during an earlier wait matches at once.
        while (Log.find(text) == std::string::npos) {
            pollfd p{_stderr, POLLIN, 0};
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            // poll returns 0 when the time is up and a negative number on an error; both count as
            // not found.
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(_stderr, buffer, sizeof buffer);
            // A read of 0 bytes means that the write end is closed and the pipe drained, so the
            // text can no longer come.
            if (n <= 0) return false;
            Log.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    void Send(const std::string& text) {
        // A partial write counts as a failure too. ADD_FAILURE records it and lets the test go on.
        if (::write(_stdin, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ADD_FAILURE() << "cannot write to the game";
        }
    }
    void Signal(int signal) { ::kill(_pid, signal); }
    // The exit status, or -1 when it did not end within `limit` (it is then killed).
    int Wait(std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = Clock::now() + limit;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
        // limit between short sleeps.
        while (::waitpid(_pid, &status, WNOHANG) == 0) {
            // Leaves _exited false, which is what makes the destructor do the killing.
            if (Clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The process is reaped and its number may be given to another one, so the destructor must
        // not signal it any more.
        _exited = true;
        // A death by signal is reported the way shells do it: SIGTERM, 15, gives 143, which cannot
        // be mistaken for a clean exit of 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Grows only inside WaitForLog; lines written after the last awaited text are missing from it.
    std::string Log;

private:
    pid_t _pid = -1;
    int _stdin = -1;
    int _stderr = -1;
    bool _exited = false;
};

// The log text the tests wait for before they signal the game or start a second copy.
constexpr const char* PRESENTED = "Home screen presented";

// One way of starting the game; Name becomes the first part of the test's name.
struct Run {
    const char* Name;
    std::vector<std::string> Args;
};

class EndedBySignal : public testing::TestWithParam<std::tuple<Run, int>> {};

TEST_P(EndedBySignal, ExitsZeroWithTheStoreWritten) {
    const auto& [run, signal] = GetParam();
    testing_support::TempFolder data;
    // Declared after the folder and therefore destroyed before it, so a game still running is
    // killed while its data folder object exists.
    GameProcess game(data.Path().string(), run.Args);
    // Makes sure the signal meets a running game and not one that is still starting.
    ASSERT_TRUE(game.WaitForLog(PRESENTED)) << game.Log;
    game.Signal(signal);
    // An unhandled signal would show here as 143 for SIGTERM or 130 for SIGINT.
    EXPECT_EQ(game.Wait(), 0) << game.Log;

    // Must exist before the store is opened, so that a complaint made while loading is captured;
    // no lines means the file was read without one.
    testing_support::LogCapture log;
    engine::PlayerPrefs stored(data / "prefs.json", {engine::FlushMode::Synchronous});
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    // The test puts no store into the folder, so the key has to come from the game.
    EXPECT_TRUE(stored.HasKey("IsMusic"));
}

// Three ways of running times two signals make six tests, with names such as WindowSigterm.
INSTANTIATE_TEST_SUITE_P(, EndedBySignal,
                         testing::Combine(testing::Values(Run{"HeadlessReadingItsScript",
                                                              {"--headless", "--script", "-"}},
                                                          Run{"HeadlessFreeRun", {"--headless"}},
                                                          Run{"Window", {}}),
                                          testing::Values(SIGTERM, SIGINT)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == SIGTERM ? "Sigterm" : "Sigint");
                         });

// The saved game in the store of `data`; false when there is none or it cannot be read.
bool StoredGame(const testing_support::TempFolder& data, GameSave& record) {
    engine::PlayerPrefs stored(data / "prefs.json", {engine::FlushMode::Synchronous});
    std::string problem;
    return GameSave::FromJson(stored.GetString(Scores::SAVE_KEY), record, problem);
}

int PlayableCards(const GameSave& record) {
    int cards = 0;
    if (record.CurrentGameBoard)
        for (const auto& place : *record.CurrentGameBoard) cards += !place->Disabled;
    return cards;
}

enum class Ending { Quit, Sigterm, Sigint, Sigkill };

struct QuitCase {
    const char* Name;
    int Stage;     // of Easy, dealt by the driver
    int Groups;    // cleared one after the other, 0.3 s apart
    double After;  // seconds from the last tap to the ending
    Ending End;
};

class AQuit : public testing::TestWithParam<QuitCase> {};

// What the player saw cleared stays cleared. Two pairs cleared 0.3 s apart on a board of stage
// 3 (a save was once dropped when it came so soon after another), then the process killed 2 s
// later: both are gone from the save. The last pair of a 2 x 2 board and a quit 0.3 s after its
// tap, whichever way the game is ended: the board counts as cleared with its points, and a
// continued game goes on with the next board.
TEST_P(AQuit, KeepsEveryGroupThePlayerCleared) {
    const QuitCase& c = GetParam();
    const std::string deal = "deal 0 " + std::to_string(c.Stage) + "\n";
    std::map<std::string, std::vector<std::string>> groups;
    {
        testing_support::TempFolder look;
        GameProcess game(look.Path().string(), {"--headless", "--script", "-"});
        game.Send(deal + "board\nstate\nquit\n");
        ASSERT_TRUE(game.WaitForLog("state ")) << game.Log;
        groups = testing_support::CardsByPicture(game.Log);
        EXPECT_EQ(game.Wait(), 0) << game.Log;
    }
    ASSERT_GE(static_cast<int>(groups.size()), c.Groups);

    testing_support::TempFolder data;
    GameProcess game(data.Path().string(), {"--headless", "--script", "-"});
    std::string play = deal + "wait 0.5\n";  // the cards turn back after the reveal
    int cardsDealt = 0, group = 0;
    for (const auto& [picture, cards] : groups) {
        cardsDealt += static_cast<int>(cards.size());
        if (group++ >= c.Groups) continue;
        char wait[64];
        std::snprintf(wait, sizeof wait, "wait %.2f\n", group < c.Groups ? 0.3 : c.After);
        play += "click " + cards[0] + "\nwait 0.05\nclick " + cards[1] + "\n" + wait;
    }

    const int left = cardsDealt - 2 * c.Groups;
    game.Send(play + "state\n");
    ASSERT_TRUE(game.WaitForLog("state ")) << game.Log;
    switch (c.End) {
        case Ending::Quit: game.Send("quit\n"); break;
        case Ending::Sigterm: game.Signal(SIGTERM); break;
        case Ending::Sigint: game.Signal(SIGINT); break;
        case Ending::Sigkill: {
            // Headless, simulated seconds pass in a moment: the kill waits for the writer
            // thread to have put the last clear on the disk (a save that was dropped never
            // gets there, and the bound fails the case), however slow the disk is today.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            GameSave seen;
            while (!(StoredGame(data, seen) && PlayableCards(seen) == left) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            game.Signal(SIGKILL);
            break;
        }
    }
    EXPECT_EQ(game.Wait(), c.End == Ending::Sigkill ? 128 + SIGKILL : 0) << game.Log;

    GameSave record;
    ASSERT_TRUE(StoredGame(data, record)) << game.Log;
    EXPECT_EQ(PlayableCards(record), left) << game.Log;
    // A cleared board keeps its points, and a new process continues with the next board.
    if (left == 0) {
        EXPECT_GT(record.CurrentPoints, 0) << game.Log;
        GameProcess again(data.Path().string(), {"--headless", "--script", "-"});
        again.Send(std::string("frames 1\nwait 2.5\nclick Canvas/Panels/Home/StartButtons/") +
                   "Continue\nwait 3\nscore\nboard\nstate\nquit\n");
        ASSERT_TRUE(again.WaitForLog("state ")) << again.Log;
        EXPECT_NE(again.Log.find("score " + std::to_string(record.CurrentPoints) + " "),
                  std::string::npos)
            << again.Log;
        // The driver dealt stage 0 as a round after which the board grows.
        EXPECT_NE(again.Log.find("board difficulty 0 stage 1 cards 6"), std::string::npos)
            << again.Log;
        EXPECT_EQ(again.Wait(), 0) << again.Log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , AQuit,
    testing::Values(QuitCase{"SecondPairSoonAfterTheFirstThenKilled", 3, 2, 2.0, Ending::Sigkill},
                    QuitCase{"LastPairThenQuitCommand", 0, 2, 0.3, Ending::Quit},
                    QuitCase{"LastPairThenSigterm", 0, 2, 0.3, Ending::Sigterm},
                    QuitCase{"LastPairThenSigint", 0, 2, 0.3, Ending::Sigint},
                    QuitCase{"LastPairTappedJustBeforeTheQuit", 0, 2, 0.1, Ending::Sigterm}),
    [](const auto& info) { return std::string(info.param.Name); });

// What stands where the lock file should be: nothing (it is made), a folder, a link that leads
// nowhere (it cannot be opened at all; the lock in the runtime folder keeps the copies apart).
enum class LockPlace { Free, Folder, LinkToNowhere };

class ASecondCopy : public testing::TestWithParam<LockPlace> {};

TEST_P(ASecondCopy, OnTheSameDataFolderSaysSoAndLeavesTheFirstAlone) {
    testing_support::TempFolder data, runtime;
    const std::filesystem::path lock = data / "ghost-pairs.lock";
    if (GetParam() == LockPlace::Folder) std::filesystem::create_directory(lock);
    if (GetParam() == LockPlace::LinkToNowhere)
        std::filesystem::create_symlink("/nonexistent/ghost-pairs.lock", lock);
    // The copies find their runtime folder here (the test's environment may have none).
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    struct Restore {
        bool Had;
        std::string Value;
        ~Restore() {
            Had ? ::setenv("XDG_RUNTIME_DIR", Value.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        }
    } restore{previous != nullptr, kept};
    testing_support::TempFolder::WriteFile(data / "prefs.json",
                                           R"({"ints": {"HIGHSCORE": 777}, "strings": {}})");
    GameProcess first(data.Path().string(), {"--headless", "--script", "-"});
    ASSERT_TRUE(first.WaitForLog(PRESENTED)) << first.Log;

    GameProcess second(data.Path().string(), {"--headless", "--script", "-"});
    EXPECT_TRUE(second.WaitForLog("already running")) << second.Log;
    EXPECT_EQ(second.Wait(), 3) << second.Log;
    EXPECT_TRUE(second.Log.find(data.Path().string()) != std::string::npos) << second.Log;
    EXPECT_EQ(second.Log.find(PRESENTED), std::string::npos) << "the second copy ran the game";

    first.Send("frames 2\nquit\n");
    EXPECT_EQ(first.Wait(), 0) << first.Log;
    testing_support::LogCapture log;
    engine::PlayerPrefs stored(data / "prefs.json", {engine::FlushMode::Synchronous});
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(stored.GetInt("HIGHSCORE"), 777);
    EXPECT_TRUE(stored.HasKey("IsMusic")) << "the first copy owns the folder and saves";
}

INSTANTIATE_TEST_SUITE_P(, ASecondCopy,
                         testing::Values(LockPlace::Free, LockPlace::Folder,
                                         LockPlace::LinkToNowhere),
                         [](const auto& info) {
                             switch (info.param) {
                                 case LockPlace::Free: return "LockFileFree";
                                 case LockPlace::Folder: return "AFolderInTheLocksPlace";
                                 default: return "ALockLinkThatLeadsNowhere";
                             }
                         });

TEST(App, TheConsoleStaysQuietWithoutVerbose) {
    testing_support::TempFolder data;
    const std::string game = std::string(GP_BINARY_DIR) + "/ghost-pairs --seed 3 --data-dir " +
                             data.Path().string() + " --headless";
    // Standard error only: what a player would see on the console.
    for (const std::string& run :
         {game + " --frames 120 2>&1 >/dev/null",
          "printf 'frames 120\\nquit\\n' | " + game + " --script - 2>&1 >/dev/null"}) {
        const testing_support::CommandRun ran = testing_support::RunCommand(run);
        EXPECT_EQ(ran.Exit, 0) << run;
        EXPECT_EQ(ran.Out, "") << run;
    }
}

// The start-up line a measuring script reads: with a window both figures, the window first.
// What the game prints on standard output for `command`, which must exit 0.
std::string OutputOf(const std::string& command) {
    const testing_support::CommandRun run = testing_support::RunCommand(command);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(run.Exit, 0) << command;
    return run.Out;
}

TEST(App, ReportsTheTimeToTheFirstWindowAndToTheFirstDrawnScreen) {
    testing_support::TempFolder data;
    struct Case {
        const char* Name;
        const char* Extra;
        bool Window;
    };
    for (const Case& c : {Case{"window", "", true}, Case{"headless", " --headless", false}}) {
        SCOPED_TRACE(c.Name);
        // Standard error is discarded, which leaves only standard output to be parsed.
        const std::string command =
            std::string(GP_BINARY_DIR) + "/ghost-pairs --seed 3 --frames 2 --data-dir " +
            data.Path().string() + " --report-startup" + c.Extra + " 2>/dev/null";
        const std::string text = OutputOf(command);
        // Values no real measurement can have, so a figure that was never filled in fails the
        // checks below.
        double window = -1, screen = -1;
        if (c.Window) {
            // sscanf returns the number of figures it stored, so 2 means the text matched up to
            // the second one.
            ASSERT_EQ(std::sscanf(text.c_str(), "startup first-window %lf ms first-screen %lf ms",
                                  &window, &screen),
                      2)
                << text;
            EXPECT_GT(window, 0);
            // The window opens before or together with the first drawn screen, so equal figures
            // are accepted.
            EXPECT_LE(window, screen);
        } else {
            // The word "none" is matched literally; a headless run that reported a window time
            // would store no figure at all.
            ASSERT_EQ(
                std::sscanf(text.c_str(), "startup first-window none first-screen %lf ms", &screen),
                1)
                << text;
            EXPECT_GT(screen, 0);
        }
    }
}

// --frame-times: one line once that many frames have run, the median never above the worst,
// in the game's own loop and in the frames a script runs.
TEST(App, PrintsTheTimeOfItsFramesOnceTheyHaveRun) {
    testing_support::TempFolder data;
    const std::filesystem::path script = data.Path() / "frames.txt";
    std::ofstream(script) << "frames 12\n";
    // Both runs last 12 frames while the report is asked for after 10, so the game goes on past
    // the point where the line is due.
    for (const std::string& run : {std::string("--frames 12"), "--script " + script.string()}) {
        SCOPED_TRACE(run);
        const std::string command =
            std::string(GP_BINARY_DIR) + "/ghost-pairs --headless --seed 3 " + run +
            " --frame-times 10 --data-dir " + data.Path().string() + " 2>/dev/null";
        const std::string text = OutputOf(command);
        const size_t at = text.find("frame-times");
        // Has to stop the test, as the position is added to a pointer below.
        ASSERT_NE(at, std::string::npos) << text;
        unsigned frames = 0;
        double median = -1, worst = -1;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "frame-times frames %u median %lf ms worst %lf ms",
                              &frames, &median, &worst),
                  3)
            << text;
        EXPECT_EQ(frames, 10u);
        EXPECT_GE(median, 0);
        EXPECT_LE(median, worst);
        // Searching from one character past the first match finds a second line, which the two
        // extra frames must not cause.
        EXPECT_EQ(text.find("frame-times", at + 1), std::string::npos) << text;
    }
}

// The frames line a measuring script reads at the end: how many the window drew, their worst
// and median time; without a window nothing is drawn.
TEST(App, ReportsTheDrawnFramesTimesAtTheEnd) {
    testing_support::TempFolder data;
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        const std::string command = std::string(GP_BINARY_DIR) +
                                    "/ghost-pairs --seed 3 --frames 3 --data-dir " +
                                    data.Path().string() + " --report-frames" +
                                    (window ? "" : " --headless") + " 2>/dev/null";
        const std::string text = OutputOf(command);
        int drawn = -1, frames = -1;
        double worst = -1, median = -1;
        if (window) {
            ASSERT_EQ(
                std::sscanf(text.c_str(), "frames drawn %d of %d, worst %lf ms, median %lf ms",
                            &drawn, &frames, &worst, &median),
                4)
                << text;
            // The window may draw fewer frames than have run, for example 2 of 3, but at least
            // one.
            EXPECT_GE(drawn, 1);
            EXPECT_LE(drawn, frames);
            EXPECT_GT(median, 0);
            EXPECT_GE(worst, median);
            // The same frames' CPU time on the main thread, never above the wall time by more
            // than the clocks' steps.
            const size_t cpu = text.find("; cpu worst ");
            // The CPU figures are parsed separately, from where their part of the line begins,
            // which is why the position must be valid.
            ASSERT_NE(cpu, std::string::npos) << text;
            double cpuWorst = -1, cpuMedian = -1, ofWorst = -1;
            int over = -1;
            // The starred conversion reads the 99th percentile and throws it away without counting
            // it, so five figures in the text give a result of 4.
            ASSERT_EQ(std::sscanf(text.c_str() + cpu,
                                  "; cpu worst %lf ms, median %lf ms, 99th %*f ms, over 2 ms %d, "
                                  "of the worst frame %lf ms",
                                  &cpuWorst, &cpuMedian, &over, &ofWorst),
                      4)
                << text;
            EXPECT_GT(cpuMedian, 0);
            EXPECT_LE(cpuMedian, cpuWorst);
            // The margin of 0.01 ms allows for the two clocks' different steps.
            EXPECT_LE(ofWorst, worst + 0.01);
            EXPECT_LE(cpuWorst, worst + 0.01);
        } else {
            // Headless, the line has the literal "none" in place of the drawn count, which leaves
            // the total as its only figure.
            ASSERT_EQ(std::sscanf(text.c_str(), "frames drawn none of %d", &frames), 1) << text;
        }
        // Holds for both runs: the total counts frames that ran, drawn or not.
        EXPECT_EQ(frames, 3) << text;
    }
}

}  // namespace
