#pragma once
// A subscription that ends itself. Connecting to an event (or a frame hook) hands back one of
// these; resetting it or letting it go out of scope removes the callback, so a component keeps
// its connections as members and cannot forget the other half. Move-only: a connection has
// exactly one owner. Ending a connection to an event that is already gone is harmless.

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class [[nodiscard]] Connection {
public:
    // Removes subscription `id` from `source`.
    using Disconnect = void (*)(void* source, std::uint64_t id);

    Connection() = default;
    // Ends by calling disconnect(source, id); the source must outlive the connection.
    Connection(void* source, std::uint64_t id, Disconnect disconnect)
        : _source(source), _id(id), _disconnect(disconnect) {}
    // The same, for a source that may go first: nothing is called once `alive` has expired.
    Connection(std::weak_ptr<const void> alive, void* source, std::uint64_t id,
               Disconnect disconnect)
        : _alive(std::move(alive)),
          _tracked(true),
          _source(source),
          _id(id),
          _disconnect(disconnect) {}

    Connection(Connection&& other) noexcept { Take(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Removes the callback now; a reset connection stays empty.
    void Reset() {
        const Disconnect disconnect = std::exchange(_disconnect, nullptr);
        if (!disconnect) return;
        if (_tracked) {
            const std::shared_ptr<const void> alive = _alive.lock();
            _alive.reset();
            if (alive) disconnect(_source, _id);
        } else {
            disconnect(_source, _id);
        }
    }
    bool Connected() const { return _disconnect != nullptr; }

private:
    void Take(Connection& other) {
        _alive = std::move(other._alive);
        _tracked = other._tracked;
        _source = other._source;
        _id = other._id;
        _disconnect = std::exchange(other._disconnect, nullptr);
    }

    std::weak_ptr<const void> _alive;
    bool _tracked = false;
    void* _source = nullptr;
    std::uint64_t _id = 0;
    Disconnect _disconnect = nullptr;
};

}  // namespace engine
