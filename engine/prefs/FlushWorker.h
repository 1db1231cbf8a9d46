#pragma once
// One writer thread that replaces a file with the latest submitted content. Submissions made
// while a write is running coalesce: only the newest is written next, so writes stay in order and
// the latest content wins. The owner's thread never waits on the disk except in Wait().

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/prefs/DurableFile.h"

namespace engine {

class FlushWorker {
public:
    FlushWorker(std::filesystem::path path, Durability durability,
                FileOps& files = FileOps::System());
    // Writes what is still pending, then stops the thread.
    ~FlushWorker();
    FlushWorker(const FlushWorker&) = delete;
    FlushWorker& operator=(const FlushWorker&) = delete;

    // Hands over the full new content of the file; replaces any content not yet started.
    void Submit(std::string bytes);
    // Blocks until nothing is pending or being written; returns whether the last write worked.
    bool Wait();
    bool LastSucceeded() const;

private:
    void Run();

    const std::filesystem::path _path;
    const Durability _durability;
    FileOps& _files;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<std::string> _pending;
    bool _writing = false;
    bool _stopping = false;
    bool _lastSucceeded = true;
    std::thread _thread;
};

}  // namespace engine
