// The store's flush with each file-system step failing in turn, the order of those steps, and a
// file-size limit that makes a write fail instead of ending the game.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/prefs/FileOps.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::FlushMode;
using engine::PlayerPrefs;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// The steps of one durable write, as the recorder names them.
enum class Step { Open, Write, Fsync, Close, Rename, Unlink, OpenFolder, FsyncFolder, CloseFolder };

const char* Name(Step step) {
    switch (step) {
        case Step::Open: return "open";
        case Step::Write: return "write";
        case Step::Fsync: return "fsync";
        case Step::Close: return "close";
        case Step::Rename: return "rename";
        case Step::Unlink: return "unlink";
        case Step::OpenFolder: return "open folder";
        case Step::FsyncFolder: return "fsync folder";
        case Step::CloseFolder: return "close folder";
    }
    return "?";
}

// Real file-system calls, recorded, with one step made to fail while `Fail` is set. A "short"
// write fault writes half of what was asked and fails the next write.
class FaultyFiles : public engine::FileOps {
public:
    struct Fault {
        Step At;
        int Errno;
        bool ShortFirst = false;
    };
    std::optional<Fault> Fail;
    std::vector<Step> Calls;
    size_t BytesWritten = 0;

    int Open(const char* path, int flags, mode_t mode) override {
        const Step step = (flags & O_DIRECTORY) ? Step::OpenFolder : Step::Open;
        if (Fails(step)) return -1;
        const int fd = FileOps::Open(path, flags, mode);
        if (fd >= 0 && step == Step::OpenFolder) _folderFds.push_back(fd);
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        Calls.push_back(Step::Write);
        if (Fail && Fail->At == Step::Write) {
            if (Fail->ShortFirst && !_shortDone && size > 1) {
                _shortDone = true;
                return Counted(FileOps::Write(fd, data, size / 2));
            }
            errno = Fail->Errno;
            return -1;
        }
        return Counted(FileOps::Write(fd, data, size));
    }
    int Fsync(int fd) override {
        return Fails(IsFolder(fd) ? Step::FsyncFolder : Step::Fsync) ? -1 : FileOps::Fsync(fd);
    }
    int Close(int fd) override {
        const Step step = IsFolder(fd) ? Step::CloseFolder : Step::Close;
        // A failed close still releases the descriptor.
        const int result = FileOps::Close(fd);
        std::erase(_folderFds, fd);
        return Fails(step) ? -1 : result;
    }
    int Rename(const char* from, const char* to) override {
        return Fails(Step::Rename) ? -1 : FileOps::Rename(from, to);
    }
    int Unlink(const char* path) override {
        Calls.push_back(Step::Unlink);
        return FileOps::Unlink(path);
    }

private:
    bool Fails(Step step) {
        Calls.push_back(step);
        if (!Fail || Fail->At != step) return false;
        errno = Fail->Errno;
        return true;
    }
    bool IsFolder(int fd) const {
        return std::find(_folderFds.begin(), _folderFds.end(), fd) != _folderFds.end();
    }
    ssize_t Counted(ssize_t n) {
        if (n > 0) BytesWritten += static_cast<size_t>(n);
        return n;
    }

    std::vector<int> _folderFds;
    bool _shortDone = false;
};

bool HasTemporaries(const TempFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
    }
    return false;
}

struct FaultCase {
    const char* What;
    FaultyFiles::Fault Fault;
    const char* LogStep;  // the step the log line names
    bool Renamed;         // the new content was already in place when the step failed
};

const FaultCase FAULTS[] = {
    {"open", {Step::Open, EMFILE}, "open ", false},
    {"a short write, then a full disk", {Step::Write, ENOSPC, true}, "write ", false},
    {"EIO on write", {Step::Write, EIO}, "write ", false},
    {"ENOSPC on write", {Step::Write, ENOSPC}, "write ", false},
    {"fsync", {Step::Fsync, EIO}, "fsync ", false},
    {"close", {Step::Close, EIO}, "close ", false},
    {"rename", {Step::Rename, EXDEV}, "rename ", false},
    {"opening the folder", {Step::OpenFolder, EACCES}, "open folder ", true},
    // The rename is done: the file holds the new store, but it may not be on the disk yet.
    {"the folder's fsync", {Step::FsyncFolder, EIO}, "fsync folder ", true},
};

TEST(FlushFaults, EachFailingStepKeepsAWholeFileOneLineNoTemporaryAndIsRewrittenNextTime) {
    for (const FlushMode mode : {FlushMode::Synchronous, FlushMode::Background}) {
        for (const FaultCase& c : FAULTS) {
            SCOPED_TRACE(std::string(c.What) +
                         (mode == FlushMode::Background ? ", background" : ""));
            TempFolder folder;
            const auto file = folder / "prefs.json";
            FaultyFiles files;
            PlayerPrefs prefs(file, {mode, engine::Durability::Fsync, &files});
            prefs.SetInt("HIGHSCORE", 10);
            prefs.SetString("KavendorPelquinSave", std::string(5000, 's'));
            prefs.Save();
            ASSERT_TRUE(prefs.WaitForFlush());
            const std::string before = TempFolder::ReadFile(file);

            files.Fail = c.Fault;
            LogCapture log;
            prefs.SetInt("HIGHSCORE", 20);
            prefs.Save();
            EXPECT_FALSE(prefs.WaitForFlush());
            ASSERT_EQ(log.Lines().size(), 1u) << log.All();
            EXPECT_TRUE(log.Contains("Preference store not saved: " + std::string(c.LogStep)))
                << log.All();
            EXPECT_TRUE(log.Contains(std::strerror(c.Fault.Errno))) << log.All();
            EXPECT_FALSE(HasTemporaries(folder));
            // The file on disk is a whole store: the old one, or the new one once it was renamed.
            const std::string after = TempFolder::ReadFile(file);
            if (c.Renamed) {
                EXPECT_EQ(after, prefs.ToJson());
            } else {
                EXPECT_EQ(after, before);
            }
            EXPECT_EQ(prefs.GetInt("HIGHSCORE"), 20);
            EXPECT_EQ(prefs.GetString("KavendorPelquinSave"), std::string(5000, 's'));

            // Play goes on; the quit writes the whole store again though nothing changed since.
            prefs.SetInt("EasyCompleted", 1);
            files.Fail.reset();
            files.Calls.clear();
            files.BytesWritten = 0;
            prefs.Close();
            EXPECT_TRUE(prefs.LastFlushSucceeded());
            EXPECT_EQ(files.BytesWritten, prefs.ToJson().size());
            EXPECT_EQ(TempFolder::ReadFile(file), prefs.ToJson());
            EXPECT_FALSE(HasTemporaries(folder));
            EXPECT_EQ(log.Lines().size(), 1u) << log.All();
        }
    }
}

TEST(FlushFaults, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    TempFolder folder;
    FaultyFiles files;
    PlayerPrefs prefs(folder / "prefs.json",
                      {FlushMode::Synchronous, engine::Durability::Fsync, &files});
    prefs.SetInt("HIGHSCORE", 1);
    prefs.Save();
    ASSERT_TRUE(prefs.LastFlushSucceeded());
    std::vector<std::string> calls;
    for (const Step step : files.Calls) {
        if (step == Step::Write && !calls.empty() && calls.back() == "write") continue;
        calls.push_back(Name(step));
    }
    const std::vector<std::string> expected = {
        "open", "write", "fsync", "close", "rename", "open folder", "fsync folder", "close folder"};
    EXPECT_EQ(calls, expected);

    // Without durability there is no sync at all, and still a rename.
    FaultyFiles quick;
    PlayerPrefs fast(folder / "fast.json",
                     {FlushMode::Synchronous, engine::Durability::NoFsync, &quick});
    fast.Save();
    EXPECT_EQ(std::count(quick.Calls.begin(), quick.Calls.end(), Step::Fsync), 0);
    EXPECT_EQ(std::count(quick.Calls.begin(), quick.Calls.end(), Step::Rename), 1);
}

TEST(FlushFaults, AShortWriteIsCompletedByTheNextWrite) {
    TempFolder folder;
    // Only the first write is short; the fault is cleared before the second one would fail.
    struct Once : FaultyFiles {
        ssize_t Write(int fd, const void* data, size_t size) override {
            const ssize_t n = FaultyFiles::Write(fd, data, size);
            Fail.reset();
            return n;
        }
    } once;
    once.Fail = FaultyFiles::Fault{Step::Write, EIO, true};
    PlayerPrefs prefs(folder / "prefs.json",
                      {FlushMode::Synchronous, engine::Durability::Fsync, &once});
    prefs.SetString("Language", std::string(3000, 'x'));
    prefs.Save();
    EXPECT_TRUE(prefs.LastFlushSucceeded());
    EXPECT_GE(std::count(once.Calls.begin(), once.Calls.end(), Step::Write), 2);
    EXPECT_EQ(TempFolder::ReadFile(folder / "prefs.json"), prefs.ToJson());
}

TEST(FlushFaults, AFileSizeLimitFailsTheWriteInsteadOfEndingTheGame) {
    TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::PlatformSetup setup;
        setup.DataFolder = folder.Path();
        setup.Prefs.Mode = FlushMode::Synchronous;
        engine::PlatformServices platform(setup);
        PlayerPrefs& prefs = PlayerPrefs::Current();
        prefs.SetInt("HIGHSCORE", 7);
        prefs.Save();
        if (!prefs.LastFlushSucceeded()) ::_exit(3);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        prefs.SetString("KavendorPelquinSave", std::string(20000, 'g'));
        prefs.Save();
        // The write failed, was reported, and the game is still here to say so.
        ::_exit(prefs.LastFlushSucceeded() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(PlayerPrefs(folder / "prefs.json", {FlushMode::Synchronous}).GetInt("HIGHSCORE"), 7);
}

}  // namespace

// The browser's storage takes the data folder after each write: the hook runs once per write
// that worked, when the new file is already in place, and never after a failed one.
TEST(FlushFaults, AfterWriteRunsOnceTheFileIsInPlaceAndNotAfterAFailure) {
    TempFolder folder;
    FaultyFiles files;
    std::vector<std::string> seen;
    engine::PlayerPrefsOptions options{FlushMode::Synchronous, engine::Durability::NoFsync, &files};
    options.AfterWrite = [&] { seen.push_back(TempFolder::ReadFile(folder / "prefs.json")); };
    LogCapture log;
    {
        PlayerPrefs prefs(folder / "prefs.json", options);
        prefs.SetInt("CurrentPoints", 120);
        prefs.Save();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], prefs.ToJson());
        files.Fail = FaultyFiles::Fault{Step::Rename, ENOSPC};
        prefs.SetInt("CurrentPoints", 150);
        prefs.Save();
        EXPECT_FALSE(prefs.LastFlushSucceeded());
        EXPECT_EQ(seen.size(), 1u);
        files.Fail.reset();
    }  // closing retries the failed save
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("150"), std::string::npos);
}
