#pragma once
// Keeps one copy of the game per data folder: an exclusive lock (flock) on a lock file in the
// folder, and one on a lock file in the user's runtime folder named after the data folder, both
// held for as long as this object lives and let go by the system if the process dies. A second
// copy on the same folder finds one of them taken and must leave the folder alone.
//
// Either lock alone keeps two copies apart: the folder's works across users, the runtime one
// when the folder's lock file cannot be opened (a folder in its place, a file of another user
// that may not be read). A copy that can take neither plays without writing.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Outcome {
        Locked,  // this process owns the folder
        Taken,   // another process holds a lock
        Failed,  // no lock file could be opened or locked (see Problem())
    };

    // Tries once, without waiting. `runtimeFolder` holds the second lock file (created when
    // missing); empty takes the folder's lock alone.
    explicit DataFolderLock(const std::filesystem::path& folder,
                            const std::filesystem::path& runtimeFolder = DefaultRuntimeFolder());
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome Result() const { return _outcome; }
    // The lock file in the data folder.
    const std::filesystem::path& LockFile() const { return _file; }
    // The lock file in the runtime folder, empty when there is none.
    const std::filesystem::path& RuntimeLockFile() const { return _runtimeFile; }
    // Why a lock could not be taken, for the log ("open …: Permission denied"); also set when
    // the other lock was taken instead.
    const std::string& Problem() const { return _problem; }

    // "ghost-pairs" in $XDG_RUNTIME_DIR (or /run/user/UID when it exists); empty without one.
    static std::filesystem::path DefaultRuntimeFolder();

    static constexpr const char* LOCK_FILE = "ghost-pairs.lock";

private:
    enum class Try { Held, Taken, Failed };
    Try Take(const std::filesystem::path& file, int& fd);

    std::filesystem::path _file;
    std::filesystem::path _runtimeFile;
    std::string _problem;
    Outcome _outcome = Outcome::Failed;
    int _fd = -1;
    int _runtimeFd = -1;
};

}  // namespace engine
