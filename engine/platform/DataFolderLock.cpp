#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : _file(folder / LOCK_FILE) {
    // The lock file stays when the game ends: deleting it could let a third copy lock a new file
    // while a second still waits on the old one.
    _fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _problem = "open " + _file.string() + ": " + std::strerror(errno);
        return;
    }
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            _outcome = Outcome::Taken;
        } else {
            _problem = "lock " + _file.string() + ": " + std::strerror(errno);
        }
        ::close(_fd);
        _fd = -1;
        return;
    }
    _outcome = Outcome::Locked;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor lets go of the lock
}

}  // namespace engine
