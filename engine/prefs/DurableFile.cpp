/*
 * Replaces a file in a fixed order: open the temporary, write, sync, close, rename, then sync the
 * folder. The first step that fails ends the sequence and is reported in a WriteResult with its
 * errno; a failure after the open and up to the rename also removes the temporary.
 * Durability::NoFsync leaves out both syncs but keeps the rename. RemoveStaleTemporaries stands
 * apart and must not run while a Replace on the same path is under way, since its pattern also
 * matches the live temporary.
 */
#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Reads errno at once, so it has to be called before a clean-up call such as Close or Unlink can
// overwrite it.
WriteResult Failure(const char* step, const std::filesystem::path& path) {
    return WriteResult{false, errno, step, path};
}

// A write may take fewer bytes than offered: if 4 of 10 go out, the loop offers the remaining 6.
bool WriteAll(FileOps& files, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = files.Write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // No progress and no error: treat it as a full disk rather than spin.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string WriteResult::Describe() const {
    return Step + " " + Path.string() + ": " + std::strerror(Errno);
}

std::filesystem::path DurableFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
    return temporary;
}

std::vector<std::filesystem::path> DurableFile::RemoveStaleTemporaries(
    const std::filesystem::path& path) {
    std::vector<std::filesystem::path> removed;
    const std::string prefix = path.filename().string() + ".tmp";
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For prefs.json the prefix is prefs.json.tmp: prefs.json.tmp and prefs.json.tmp-41 go on,
        // prefs.json.tmpl is skipped.
        if (name.size() != prefix.size() && name[prefix.size()] != '-') continue;
        std::error_code statError;
        // is_directory follows links, so a link to a folder needs the second test; it is removed
        // as a link.
        if (entry.is_directory(statError) && !entry.is_symlink(statError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) removed.push_back(entry.path());
    }
    return removed;
}

WriteResult DurableFile::Replace(const std::filesystem::path& path, std::string_view bytes,
                                 Durability durability, FileOps& files) {
    const std::filesystem::path temporary = TemporaryPath(path);
    const int fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("open", temporary);

    const bool sync = durability == Durability::Fsync;
    WriteResult result;
    if (!WriteAll(files, fd, bytes)) {
        result = Failure("write", temporary);
    } else if (sync && files.Fsync(fd) != 0) {
        // After a failed fsync the page cache may already have dropped the dirty pages: the
        // temporary file is abandoned and the next write starts again from the full content.
        result = Failure("fsync", temporary);
    }
    // Closed after a failed write too, or the descriptor would leak; the earlier failure is the
    // one reported.
    if (files.Close(fd) != 0 && result.Ok) result = Failure("close", temporary);
    if (!result.Ok) {
        files.Unlink(temporary.c_str());
        return result;
    }

    if (files.Rename(temporary.c_str(), path.c_str()) != 0) {
        result = Failure("rename", path);
        files.Unlink(temporary.c_str());
        return result;
    }

    if (sync) {
        std::filesystem::path folder = path.parent_path();
        if (folder.empty()) folder = ".";
        const int dirFd = files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (dirFd < 0) return Failure("open folder", folder);
        if (files.Fsync(dirFd) != 0) result = Failure("fsync folder", folder);
        files.Close(dirFd);
    }
    return result;
}

}  // namespace engine
