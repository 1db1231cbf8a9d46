#pragma once
// Replaces a small file atomically and durably: the new bytes go to a temporary file in the same
// folder, which is synced and renamed over the old file, then the folder itself is synced.
// A crash at any moment leaves either the old file or the new one, never a torn mix.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/FileOps.h"

namespace engine {

// Whether a write waits for the bytes to reach the disk (fsync) or trusts the page cache.
enum class Durability { Fsync, NoFsync };

struct WriteResult {
    bool Ok = true;
    int Errno = 0;               // errno of the failed step
    std::string Step;            // "open", "write", "fsync", "close", "rename", "open folder",
                                 // "fsync folder" when it failed
    std::filesystem::path Path;  // the file or folder that step worked on

    // "<step> <path>: <errno text>", for the log.
    std::string Describe() const;
};

class DurableFile {
public:
    // Writes `bytes` to `path` through TemporaryPath(path). On failure the old file is untouched
    // (the folder sync is the one step after the rename; its failure means "maybe not on disk
    // yet").
    // Every file-system call goes through `files`.
    static WriteResult Replace(const std::filesystem::path& path, std::string_view bytes,
                               Durability durability, FileOps& files = FileOps::System());

    // The temporary file Replace writes first: "<path>.tmp-<process id>", in the same folder, so
    // two processes never write the same temporary file.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    // Deletes the temporary files of `path` that a crashed writer left behind ("<path>.tmp" and
    // "<path>.tmp-*"; folders are left alone). Only for the one process that owns the file.
    // Returns the files deleted.
    static std::vector<std::filesystem::path> RemoveStaleTemporaries(
        const std::filesystem::path& path);
};

}  // namespace engine
