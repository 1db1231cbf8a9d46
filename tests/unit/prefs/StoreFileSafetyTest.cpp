// The store file against an unlucky or hostile data folder: things that are not a regular file,
// a file too large to be a store, a file the player may not read, a very large store, a second
// copy of the game on the same folder, and temporary files left by a crash.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::FlushMode;
using engine::PlayerPrefs;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// Puts something that is not a store file at `file`.
struct Intruder {
    const char* Name;
    const char* Reason;
    void (*Make)(const std::filesystem::path& file);
};

const Intruder INTRUDERS[] = {
    // Opening a FIFO for reading waits for a writer: start would hang for ever.
    {"a FIFO", "is not a regular file",
     [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
    // An endless device: reading it to the end never ends.
    {"a link to /dev/zero", "is not a regular file",
     [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    {"a folder", "is not a regular file",
     [](const auto& file) { std::filesystem::create_directory(file); }},
    // Valid JSON, but far beyond any store the game writes.
    {"a file over the size cap", "is larger than 16777216 bytes",
     [](const auto& file) {
         std::ofstream out(file, std::ios::binary);
         out << "{\"ints\": {}}";
         out << std::string(PlayerPrefs::MAX_FILE_BYTES, ' ');
     }},
};

TEST(StoreFile, WhatIsNotARegularFileOfAStoreIsMovedAsideUnreadWithOneLogLine) {
    for (const Intruder& intruder : INTRUDERS) {
        SCOPED_TRACE(intruder.Name);
        TempFolder folder;
        const auto file = folder / "prefs.json";
        intruder.Make(file);
        LogCapture log;
        PlayerPrefs prefs(file, {FlushMode::Synchronous});

        ASSERT_EQ(log.Lines().size(), 1u) << log.All();
        EXPECT_TRUE(log.Contains(file.string())) << log.All();
        EXPECT_TRUE(log.Contains(intruder.Reason)) << log.All();
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::symlink_status(folder / "prefs.json.corrupt-1")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));

        // The game goes on and saves a regular store in its place.
        prefs.SetInt("HIGHSCORE", 7);
        prefs.Save();
        EXPECT_TRUE(prefs.WaitForFlush());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(PlayerPrefs(file, {FlushMode::Synchronous}).GetInt("HIGHSCORE"), 7);
    }
}

// Runs `check` in a child process that may not read the root-owned store (a plain user when the
// tests run as root, who could read anything); returns the child's exit status.
int AsAPlayerWhoMayNotRead(const std::filesystem::path& folder, const std::filesystem::path& file,
                           int (*check)(const std::filesystem::path& file)) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            // The folder stays writable for the player: a save, if one were made, would land.
            if (::chmod(folder.c_str(), 0777) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0) {
                ::_exit(90);
            }
        } else if (::chmod(file.c_str(), 0) != 0) {
            ::_exit(91);
        }
        ::_exit(check(file));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
}

TEST(StoreFile, AFileThePlayerMayNotReadIsLeftInPlaceAndNothingIsSavedThisSession) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PlayerPrefs prefs(file, {FlushMode::Synchronous});
        prefs.SetInt("HIGHSCORE", 4200);
        prefs.Save();
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const std::string stored = TempFolder::ReadFile(file);

    const int status = AsAPlayerWhoMayNotRead(folder.Path(), file, [](const auto& file) {
        LogCapture log;
        {
            PlayerPrefs prefs(file, {FlushMode::Background});
            if (log.Lines().size() != 1) return 1;
            if (!log.Contains(file.string()) || !log.Contains("Permission denied")) return 2;
            if (!log.Contains("left in place")) return 3;
            if (prefs.HasKey("HIGHSCORE")) return 4;
            prefs.SetInt("HIGHSCORE", 1);
            prefs.Save();
            if (!prefs.WaitForFlush()) return 5;
        }
        return log.Lines().size() == 1 ? 0 : 6;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempFolder::ReadFile(file), stored);
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.corrupt-1"));
}

TEST(StoreFile, AHundredThousandKeysSurviveASaveAndAReopen) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    constexpr int KEYS = 100000;
    {
        PlayerPrefs prefs(file, {FlushMode::Synchronous, engine::Durability::NoFsync});
        for (int i = 0; i < KEYS; ++i) {
            if (i % 2 == 0) {
                prefs.SetInt("key" + std::to_string(i), i);
            } else {
                prefs.SetString("key" + std::to_string(i), std::to_string(i));
            }
        }
        prefs.Save();
    }
    LogCapture log;
    PlayerPrefs reopened(file, {FlushMode::Synchronous});
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    int wrong = 0;
    for (int i = 0; i < KEYS; ++i) {
        const std::string key = "key" + std::to_string(i);
        const bool same = i % 2 == 0 ? reopened.GetInt(key, -1) == i
                                     : reopened.GetString(key) == std::to_string(i);
        if (!same) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DataFolder, OneProcessHoldsTheLockUntilItLetsGo) {
    TempFolder folder;
    {
        engine::DataFolderLock first(folder.Path());
        ASSERT_EQ(first.Result(), engine::DataFolderLock::Outcome::Locked) << first.Problem();
        // flock locks belong to the open file: a second open conflicts even in this process,
        // as it does in a second copy of the game.
        engine::DataFolderLock second(folder.Path());
        EXPECT_EQ(second.Result(), engine::DataFolderLock::Outcome::Taken);
    }
    engine::DataFolderLock again(folder.Path());
    EXPECT_EQ(again.Result(), engine::DataFolderLock::Outcome::Locked);
}

// What can stand where the lock file should be. Each copy must still keep a second one out:
// through the file opened for reading (a folder, another user's file) or through the lock in the
// runtime folder (a file that cannot be opened at all, here a link to nowhere).
TEST(DataFolder, ALockFileThatCannotBeWrittenOrOpenedStillKeepsASecondCopyOut) {
    using Outcome = engine::DataFolderLock::Outcome;
    struct Case {
        const char* Name;
        void (*Prepare)(const std::filesystem::path& lockFile);
        Outcome WithoutRuntimeFolder;
    };
    const Case cases[] = {
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, Outcome::Locked},
        {"a file nobody may write",
         [](const auto& f) {
             TempFolder::WriteFile(f, "");
             std::filesystem::permissions(f, std::filesystem::perms::owner_read);
         },
         Outcome::Locked},
        {"a link to nowhere",
         [](const auto& f) { std::filesystem::create_symlink("/nonexistent/lock", f); },
         Outcome::Failed},
    };
    for (const Case& c : cases) {
        for (const bool withRuntime : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (withRuntime ? ", runtime folder" : ", none"));
            TempFolder folder, runtime;
            const std::filesystem::path runtimeFolder =
                withRuntime ? runtime / "ghost-pairs" : std::filesystem::path();
            c.Prepare(folder / engine::DataFolderLock::LOCK_FILE);
            const Outcome expected = withRuntime ? Outcome::Locked : c.WithoutRuntimeFolder;
            {
                engine::DataFolderLock first(folder.Path(), runtimeFolder);
                ASSERT_EQ(first.Result(), expected) << first.Problem();
                if (expected == Outcome::Failed) {
                    EXPECT_NE(first.Problem().find("ghost-pairs.lock"), std::string::npos)
                        << first.Problem();
                    continue;
                }
                engine::DataFolderLock second(folder.Path(), runtimeFolder);
                EXPECT_EQ(second.Result(), Outcome::Taken) << second.Problem();
            }
            engine::DataFolderLock again(folder.Path(), runtimeFolder);
            EXPECT_EQ(again.Result(), Outcome::Locked) << again.Problem();
        }
    }
}

// The runtime lock is the folder's, whatever path leads to it.
TEST(DataFolder, TheRuntimeLockIsTheSameForEveryPathToTheFolder) {
    TempFolder folder, runtime, links;
    std::filesystem::create_directory_symlink(folder.Path(), links / "data");
    std::filesystem::create_symlink("/nonexistent/lock",
                                    folder / engine::DataFolderLock::LOCK_FILE);
    engine::DataFolderLock first(folder.Path(), runtime.Path());
    ASSERT_EQ(first.Result(), engine::DataFolderLock::Outcome::Locked) << first.Problem();
    engine::DataFolderLock second(links / "data", runtime.Path());
    EXPECT_EQ(second.Result(), engine::DataFolderLock::Outcome::Taken) << second.Problem();
    EXPECT_EQ(first.RuntimeLockFile(), second.RuntimeLockFile());
}

engine::PlatformSetup ExclusiveSetup(const std::filesystem::path& folder,
                                     std::filesystem::path lockFolder = {}) {
    engine::PlatformSetup setup;
    setup.DataFolder = folder;
    setup.Prefs = {FlushMode::Synchronous};
    setup.Folder = engine::DataFolderUse::Exclusive;
    setup.LockFolder = std::move(lockFolder);
    return setup;
}

// The game as two copies start it when the lock file cannot be opened: the first one owns the
// folder through the runtime lock, the second leaves its store alone; with no lock at all a copy
// reads the store and writes nothing, so it cannot wipe a first copy's best score and game.
TEST(DataFolder, WithALockFileThatCannotBeOpenedNoTwoCopiesWriteTheStore) {
    TempFolder folder, runtime;
    std::filesystem::create_symlink("/nonexistent/lock",
                                    folder / engine::DataFolderLock::LOCK_FILE);
    LogCapture log;
    engine::PlatformServices first(ExclusiveSetup(folder.Path(), runtime.Path()));
    ASSERT_FALSE(first.DataFolderTaken());
    ASSERT_FALSE(first.DataFolderUnlocked());
    first.Prefs().SetInt("HIGHSCORE", 900);
    first.Prefs().Save();
    const std::string stored = TempFolder::ReadFile(folder / "prefs.json");
    {
        engine::PlatformServices second(ExclusiveSetup(folder.Path(), runtime.Path()));
        EXPECT_TRUE(second.DataFolderTaken());
        second.Prefs().SetInt("HIGHSCORE", 10);
        second.Prefs().Save();
    }
    {
        LogCapture unlockedLog;
        engine::PlatformServices unlocked(ExclusiveSetup(folder.Path()));
        EXPECT_TRUE(unlocked.DataFolderUnlocked());
        EXPECT_EQ(unlockedLog.Count("playing without saving this session"), 1) << unlockedLog.All();
        EXPECT_EQ(unlocked.Prefs().GetInt("HIGHSCORE"), 900);
        EXPECT_TRUE(unlocked.Prefs().SavesNothing());
        unlocked.Prefs().SetInt("HIGHSCORE", 10);
        unlocked.Prefs().Save();
    }
    EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), stored);
}

TEST(DataFolder, ASecondCopyOnTheFolderSaysSoAndLeavesTheStoreUntouched) {
    TempFolder folder;
    LogCapture log;
    engine::PlatformServices first(ExclusiveSetup(folder.Path()));
    EXPECT_FALSE(first.DataFolderTaken());
    first.Prefs().SetInt("HIGHSCORE", 900);
    first.Prefs().Save();
    const std::string stored = TempFolder::ReadFile(folder / "prefs.json");
    {
        engine::PlatformServices second(ExclusiveSetup(folder.Path()));
        EXPECT_TRUE(second.DataFolderTaken());
        EXPECT_EQ(log.Count("already running"), 1) << log.All();
        EXPECT_TRUE(log.Contains(folder.Path().string())) << log.All();
        // Its store is memory only: what it does never reaches the first copy's file.
        EXPECT_FALSE(second.Prefs().HasKey("HIGHSCORE"));
        second.Prefs().SetInt("HIGHSCORE", 10);
        second.Prefs().Save();
    }
    EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), stored);
}

TEST(DataFolder, TheOwnerClearsTemporaryFilesACrashLeftAndWritesThroughItsOwn) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    for (const char* stale : {"prefs.json.tmp", "prefs.json.tmp-4242"}) {
        TempFolder::WriteFile(folder / stale, "{\"ints\": {\"HIGH");
    }
    TempFolder::WriteFile(folder / "prefs.json.tmpfile-of-someone-else", "keep");
    std::filesystem::create_directory(folder / "prefs.json.tmp-77");  // not a file: left alone
    // The shared picture is replaced the same way; a killed writer leaves its temporary too.
    TempFolder::WriteFile(folder / "screenshot.png", "whole picture");
    TempFolder::WriteFile(folder / "screenshot.png.tmp-4243", "half a pict");
    {
        LogCapture log;
        engine::PlatformSetup setup = ExclusiveSetup(folder.Path());
        setup.OtherFiles = {"screenshot.png"};
        engine::PlatformServices platform(setup);
        EXPECT_EQ(log.Count("left by a game that did not finish saving"), 3) << log.All();
        platform.Prefs().SetInt("HIGHSCORE", 3);
        platform.Prefs().Save();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp-4242"));
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json.tmpfile-of-someone-else"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.json.tmp-77"));
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot.png.tmp-4243"));
    EXPECT_EQ(TempFolder::ReadFile(folder / "screenshot.png"), "whole picture");
    EXPECT_EQ(PlayerPrefs(file, {FlushMode::Synchronous}).GetInt("HIGHSCORE"), 3);

    // Each process writes through a temporary file of its own name.
    const std::string own = engine::DurableFile::TemporaryPath(file).filename().string();
    EXPECT_EQ(own, "prefs.json.tmp-" + std::to_string(::getpid()));
}

}  // namespace
