/*
 * Run sleeps on _wake until Submit or the destructor signals, takes the pending bytes and writes
 * them with _mutex released, so Submit does not wait for the disk. _mutex guards _pending and the
 * three flags. Wait is woken through _idle once a write ends with nothing newer pending.
 */
#include "engine/prefs/FlushWorker.h"

#include "engine/core/Log.h"

namespace engine {

// _thread is declared last, so Run starts only once the members it uses exist.
FlushWorker::FlushWorker(std::filesystem::path path, Durability durability, FileOps& files)
    : _path(std::move(path)), _durability(durability), _files(files), _thread([this] { Run(); }) {}

FlushWorker::~FlushWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void FlushWorker::Submit(std::string bytes) {
    {
        std::lock_guard lock(_mutex);
        _pending = std::move(bytes);
    }
    _wake.notify_one();
}

bool FlushWorker::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_pending && !_writing; });
    return _lastSucceeded;
}

bool FlushWorker::LastSucceeded() const {
    std::lock_guard lock(_mutex);
    return _lastSucceeded;
}

void FlushWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _pending || _stopping; });
        if (!_pending) return;  // stopping with nothing left to write
        std::string bytes = std::move(*_pending);
        _pending.reset();
        // Set before unlocking: with _pending already empty, Wait would otherwise return during
        // the write.
        _writing = true;
        lock.unlock();

        const WriteResult result = DurableFile::Replace(_path, bytes, _durability, _files);
        if (!result.Ok) Log::Error("Preference store not saved: ", result.Describe());

        lock.lock();
        _writing = false;
        _lastSucceeded = result.Ok;
        if (!_pending) _idle.notify_all();
    }
}

}  // namespace engine
