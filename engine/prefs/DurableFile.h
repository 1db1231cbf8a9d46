#pragma once
// Replaces a small file atomically and durably: the new bytes go to a temporary file in the same
// folder, which is synced and renamed over the old file, then the folder itself is synced.
// A crash at any moment leaves either the old file or the new one, never a torn mix.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whether a write waits for the bytes to reach the disk (fsync) or trusts the page cache.
enum class Durability { Fsync, NoFsync };

struct WriteResult {
    bool Ok = true;
    int Errno = 0;     // errno of the failed step
    std::string Step;  // "open", "write", "fsync", "rename", "fsync folder" when it failed
    std::filesystem::path Path;  // the file or folder that step worked on

    // "<step> <path>: <errno text>", for the log.
    std::string Describe() const;
};

class DurableFile {
public:
    // Writes `bytes` to `path` through "<path>.tmp". On failure the old file is untouched (the
    // folder sync is the one step after the rename; its failure means "maybe not on disk yet").
    static WriteResult Replace(const std::filesystem::path& path, std::string_view bytes,
                               Durability durability);

    // The temporary file Replace writes first.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace engine
