// The autoplay bot in the real executable: whole games from the home screen, a run that is
// killed at random moments and continued by a new process, and a short soak.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "gameplay/Scores.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

const std::string GAME = std::string(GP_BINARY_DIR) + "/ghost-pairs";

using BotRun = testing_support::CommandRun;

// The bot playing headless on `dataDir`; standard error is thrown away.
BotRun Autoplay(const std::string& dataDir, const std::string& mode, int games, int seed) {
    const std::string command = "'" + GAME + "' --headless --autoplay=" + mode + " --games " +
                                std::to_string(games) + " --seed " + std::to_string(seed) +
                                " --data-dir '" + dataDir + "' 2>/dev/null";
    return testing_support::RunCommand(command);
}

const std::regex SUMMARY(
    R"(game (\d+): (won|time over)( \(continued\))?, difficulty (Easy|Normal|Advance) stage (\d+), )"
    R"(rounds (\d+), score (\d+), ([0-9.]+) simulated s, rss (\d+) kB)");

std::vector<std::smatch> Summaries(const std::string& out) {
    std::vector<std::smatch> lines;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), SUMMARY);
         it != std::sregex_iterator(); ++it)
        lines.push_back(*it);
    return lines;
}

TEST(AutoPlay, PerfectGamesFromTheHomeScreenReachTheWinOneAfterTheOther) {
    TempFolder data;
    const BotRun run = Autoplay(data.Path().string(), "perfect", 3, 5);
    // Under the sanitizers a leak or any error makes the exit code fail too.
    ASSERT_EQ(run.Exit, 0) << run.Out;
    const auto games = Summaries(run.Out);
    ASSERT_EQ(games.size(), 3u) << run.Out;
    for (const auto& g : games) {
        EXPECT_EQ(g[2], "won") << g[0];
        EXPECT_EQ(g[4], "Advance") << g[0];
        EXPECT_EQ(g[6], "60") << "16 Easy, 22 Normal and 22 Advance boards: " << g[0];
        EXPECT_GT(std::stoi(g[7]), 0) << g[0];
    }
    std::printf("%s", run.Out.c_str());
}

TEST(AutoPlay, AMemoryGameEndsWithItsSummaryAndTheSameSeedPlaysItAgain) {
    TempFolder first, second;
    const BotRun run = Autoplay(first.Path().string(), "memory", 1, 11);
    ASSERT_EQ(run.Exit, 0) << run.Out;
    const auto games = Summaries(run.Out);
    ASSERT_EQ(games.size(), 1u) << run.Out;
    EXPECT_GT(std::stoi(games[0][6]), 0) << games[0][0];
    // The same seed deals the same boards and makes the same choices.
    const BotRun again = Autoplay(second.Path().string(), "memory", 1, 11);
    const auto replay = Summaries(again.Out);
    ASSERT_EQ(replay.size(), 1u) << again.Out;
    for (int part : {2, 4, 5, 6, 7})
        EXPECT_EQ(replay[0][part], games[0][part]) << run.Out << again.Out;
}

// What a kill round reads back from the store.
struct Durable {
    bool Readable = false;
    int Best = 0;
    bool HasSave = false;
    int SavedPoints = 0;
    bool SavedBoard = false;  // the board is a list; empty after a round's last match
};

Durable ReadStore(const std::filesystem::path& file) {
    Durable d;
    if (!std::filesystem::exists(file)) {
        d.Readable = true;  // nothing saved yet
        return d;
    }
    const auto document = engine::json::Parse(TempFolder::ReadFile(file));
    if (!document) return d;
    const auto* ints = engine::json::Find(*document, "ints");
    const auto* strings = engine::json::Find(*document, "strings");
    d.Readable = ints != nullptr;
    if (ints) engine::json::ReadInt(*ints, "HIGHSCORE", d.Best);
    std::string save;
    if (strings && engine::json::ReadString(*strings, Scores::SAVE_KEY, save) && !save.empty()) {
        const auto game = engine::json::Parse(save);
        d.HasSave = true;
        if (!game || !engine::json::ReadInt(*game, "CurrentPoints", d.SavedPoints)) {
            d.Readable = false;
            return d;
        }
        const auto* board = engine::json::Find(*game, "CurrentGameBoard");
        d.SavedBoard = board && board->is_array();
    }
    return d;
}

pid_t StartBot(const std::string& dataDir, int seed) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string seedText = std::to_string(seed);
        ::execl(GAME.c_str(), GAME.c_str(), "--headless", "--autoplay=memory", "--games", "1",
                "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// GP_KILL_ROUNDS rounds (make soak asks for thousands); GP_KILL_TORTURE_SEED replays a run's
// choices.
int KillRounds() {
    const char* given = std::getenv("GP_KILL_ROUNDS");
    return given ? std::atoi(given) : 250;
}

// How long a bot on a fresh folder takes, on this machine, to make its first save: the kills
// are spread over twice that, so a slow machine still sees rounds that got as far as a save.
int MillisecondsToTheFirstSave() {
    TempFolder probe;
    const auto store = probe / "prefs.json";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartBot(probe.Path().string(), 1);
    int elapsed = 0;
    for (; elapsed < 20000; elapsed += 5) {
        if (ReadStore(store).HasSave) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return elapsed;
}

TEST(AutoPlay, APlayerKilledAtRandomMomentsLosesNothingDurableAndItsGameContinues) {
    TempFolder data;
    const auto store = data / "prefs.json";
    const char* given = std::getenv("GP_KILL_TORTURE_SEED");
    const uint32_t seed =
        given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("game kill torture seed %u (replay with GP_KILL_TORTURE_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("game kill torture seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const int longest = std::max(300, 2 * MillisecondsToTheFirstSave());
    Durable last = ReadStore(store);
    int rounds = 0, killed = 0, finished = 0, saves = 0, bestRaised = 0;
    const int wanted = KillRounds();
    for (; rounds < wanted; ++rounds) {
        const pid_t child = StartBot(data.Path().string(), static_cast<int>(random() % 1000));
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(20, longest)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            // The game was played to its end: no save left, the best score kept.
            ASSERT_EQ(WEXITSTATUS(status), 0) << "round " << rounds;
            ++finished;
        } else {
            ++killed;
        }
        const Durable now = ReadStore(store);
        ASSERT_TRUE(now.Readable) << "round " << rounds << ": "
                                  << TempFolder::ReadFile(store).substr(0, 300);
        ASSERT_GE(now.Best, last.Best) << "round " << rounds;
        // One game a process, continued from its save: the saved points only grow until it ends.
        if (now.HasSave && last.HasSave && !WIFEXITED(status)) {
            ASSERT_GE(now.SavedPoints, last.SavedPoints) << "round " << rounds;
        }
        if (now.HasSave) {
            ASSERT_TRUE(now.SavedBoard) << "round " << rounds;
        }
        if (now.HasSave && (now.SavedPoints != last.SavedPoints || !last.HasSave)) ++saves;
        if (now.Best > last.Best) ++bestRaised;
        last = now;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.json.corrupt-1"))
        << "a store was moved aside";
    EXPECT_GT(saves, 0) << "no round got as far as a save";

    // Left alone, a new process continues the saved game and plays it to its end.
    const BotRun rest = Autoplay(data.Path().string(), "perfect", 1, 1);
    ASSERT_EQ(rest.Exit, 0) << rest.Out;
    const auto games = Summaries(rest.Out);
    ASSERT_EQ(games.size(), 1u) << rest.Out;
    if (last.HasSave) {
        EXPECT_EQ(games[0][3], " (continued)") << games[0][0];
        EXPECT_GE(std::stoi(games[0][7]), last.SavedPoints) << games[0][0];
    }
    EXPECT_GE(ReadStore(store).Best, last.Best);
    std::printf(
        "%d kill rounds: %d killed, %d played to the end, %d new saves seen, best score raised %d "
        "times; "
        "then: %s\n",
        rounds, killed, finished, saves, bestRaised, games[0][0].str().c_str());
}

}  // namespace
