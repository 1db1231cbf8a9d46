#pragma once
// The file-system calls a durable write makes, behind one interface so that a test can make any
// of them fail or record their order. Each call behaves like its POSIX namesake: -1 and errno on
// failure.

#include <sys/types.h>

namespace engine {

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // The real calls; shared, stateless.
    static FileOps& System();
};

}  // namespace engine
