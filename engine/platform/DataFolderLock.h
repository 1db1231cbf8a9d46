#pragma once
// Keeps one copy of the game per data folder: an exclusive lock (flock) on a lock file in the
// folder, held for as long as this object lives and let go by the system if the process dies.
// A second copy on the same folder finds it taken and must leave the folder alone.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Outcome {
        Locked,  // this process owns the folder
        Taken,   // another process holds the lock
        Failed,  // no lock file could be opened or locked (see Problem())
    };

    // Tries once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome Result() const { return _outcome; }
    const std::filesystem::path& LockFile() const { return _file; }
    // Why the lock could not be taken, for the log ("open …: Permission denied").
    const std::string& Problem() const { return _problem; }

    static constexpr const char* LOCK_FILE = "ghost-pairs.lock";

private:
    std::filesystem::path _file;
    std::string _problem;
    Outcome _outcome = Outcome::Failed;
    int _fd = -1;
};

}  // namespace engine
