#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

std::filesystem::path DataFolderLock::DefaultRuntimeFolder() {
    std::filesystem::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        base = runtime;
    } else {
        base = "/run/user/" + std::to_string(::getuid());
    }
    std::error_code error;
    if (!std::filesystem::is_directory(base, error)) return {};
    return base / "ghost-pairs";
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder,
                               const std::filesystem::path& runtimeFolder)
    : _file(folder / LOCK_FILE) {
    // The runtime lock is named after the folder itself (device and inode), so every path that
    // leads to the folder meets the same lock.
    struct stat info {};
    if (!runtimeFolder.empty() && ::stat(folder.c_str(), &info) == 0) {
        std::error_code error;
        std::filesystem::create_directories(runtimeFolder, error);
        _runtimeFile = runtimeFolder / ("data-" + std::to_string(info.st_dev) + "-" +
                                        std::to_string(info.st_ino) + ".lock");
    }
    // Always in this order, so two copies starting at once never each hold one of the two.
    const Try runtime = _runtimeFile.empty() ? Try::Failed : Take(_runtimeFile, _runtimeFd);
    if (runtime == Try::Taken) {
        _outcome = Outcome::Taken;
        return;
    }
    const Try own = Take(_file, _fd);
    if (own == Try::Taken) {
        if (_runtimeFd >= 0) ::close(_runtimeFd);
        _runtimeFd = -1;
        _outcome = Outcome::Taken;
        return;
    }
    _outcome = own == Try::Held || runtime == Try::Held ? Outcome::Locked : Outcome::Failed;
    if (_outcome == Outcome::Failed && _runtimeFile.empty()) {
        _problem += "; no runtime folder to lock in instead";
    }
}

DataFolderLock::Try DataFolderLock::Take(const std::filesystem::path& file, int& fd) {
    // The lock file stays when the game ends: deleting it could let a third copy lock a new file
    // while a second still waits on the old one. One that may not be written (another user's)
    // or is a folder still takes a lock when opened for reading; O_NONBLOCK keeps a FIFO from
    // holding up the start.
    constexpr int FLAGS = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | FLAGS, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | FLAGS);
    if (fd < 0) {
        if (!_problem.empty()) _problem += "; ";
        _problem += "open " + file.string() + ": " + std::strerror(errno);
        return Try::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int lockErrno = errno;
        ::close(fd);
        fd = -1;
        if (lockErrno == EWOULDBLOCK) return Try::Taken;
        if (!_problem.empty()) _problem += "; ";
        _problem += "lock " + file.string() + ": " + std::strerror(lockErrno);
        return Try::Failed;
    }
    return Try::Held;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor lets go of a lock.
    if (_fd >= 0) ::close(_fd);
    if (_runtimeFd >= 0) ::close(_runtimeFd);
}

}  // namespace engine
