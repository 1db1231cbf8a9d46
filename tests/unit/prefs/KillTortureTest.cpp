// A child process saves numbered versions of the store as fast as it can and is killed with
// SIGKILL at random moments; after every kill the file must be one whole version.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

std::string Payload(int version) {
    // About the size of a saved game; every byte depends on the version, so a mix of two
    // versions cannot pass for either.
    std::string payload(4096, ' ');
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>('a' + (static_cast<size_t>(version) * 7 + i) % 26);
    }
    return payload;
}

// Runs in the child: continue from the version on disk, report each completed save on `report`.
[[noreturn]] void SaveVersionsForever(const std::filesystem::path& file, int report) {
    engine::PlayerPrefs prefs(file, {engine::FlushMode::Synchronous, engine::Durability::Fsync});
    for (int version = prefs.GetInt("version") + 1;; ++version) {
        prefs.SetInt("version", version);
        prefs.SetString("payload", Payload(version));
        for (int key = 0; key < 20; ++key) prefs.SetInt("key" + std::to_string(key), version);
        prefs.Save();
        if (!prefs.LastFlushSucceeded()) ::_exit(2);
        if (::write(report, &version, sizeof version) != sizeof version) ::_exit(3);
    }
}

// The seed of a run's random choices (how many saves to let through, how long to wait before
// the kill): GP_KILL_TORTURE_SEED when set, to replay a failed run, else a fresh one. The exact
// moments of the kills still depend on the machine, so a replay retraces the run, not its timing.
uint32_t TortureSeed() {
    if (const char* given = std::getenv("GP_KILL_TORTURE_SEED")) {
        return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

// The version the file holds, after checking that it is a complete store of that version.
int CheckedVersion(const std::filesystem::path& file) {
    const auto document = engine::json::Parse(TempFolder::ReadFile(file));
    if (!document) {
        ADD_FAILURE() << "the store does not parse: " << TempFolder::ReadFile(file).substr(0, 200);
        return -1;
    }
    const auto* ints = engine::json::Find(*document, "ints");
    const auto* strings = engine::json::Find(*document, "strings");
    int version = -1;
    std::string payload;
    EXPECT_TRUE(ints && engine::json::ReadInt(*ints, "version", version));
    EXPECT_TRUE(strings && engine::json::ReadString(*strings, "payload", payload));
    EXPECT_EQ(payload, Payload(version)) << "payload of another version";
    for (int key = 0; key < 20; ++key) {
        int value = -1;
        EXPECT_TRUE(engine::json::ReadInt(*ints, "key" + std::to_string(key), value));
        EXPECT_EQ(value, version);
    }
    return version;
}

TEST(PlayerPrefsKillTorture, AStoreKilledMidSaveHoldsTheLastOrTheNextVersion) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    const uint32_t seed = TortureSeed();
    std::printf("kill torture seed %u (replay with GP_KILL_TORTURE_SEED=%u)\n", seed, seed);
    std::fflush(stdout);  // before the children are forked, so none of them repeats it
    SCOPED_TRACE("kill torture seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int onDisk = 0;
    int rounds = 0;
    int killedMidWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500) &&
           rounds < 500) {
        ++rounds;
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            SaveVersionsForever(file, channel[1]);
        }
        ::close(channel[1]);

        // Let it complete 0-2 saves, then kill it at a random point of the save after those.
        int last = onDisk;
        const int waitFor = std::uniform_int_distribution<int>(0, 2)(random);
        for (int i = 0; i < waitFor; ++i) {
            ASSERT_EQ(::read(channel[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        }
        // The pause only scatters the moment of the kill over the save; nothing waits on it.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        for (int reported; ::read(channel[0], &reported, sizeof reported) == sizeof reported;) {
            last = reported;
        }
        ::close(channel[0]);

        if (last == 0 && !std::filesystem::exists(file)) continue;  // killed before any save
        const int version = CheckedVersion(file);
        ASSERT_TRUE(version == last || version == last + 1)
            << "round " << rounds << ": last reported " << last << ", file holds " << version;
        if (version == last + 1) ++killedMidWrite;
        onDisk = version;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.corrupt-1"));
    EXPECT_GT(onDisk, 0);
    std::printf("%d kill rounds, %d saves completed, %d killed between rename and report\n", rounds,
                onDisk, killedMidWrite);
}

}  // namespace
