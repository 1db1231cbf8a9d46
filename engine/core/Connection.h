#pragma once
// A subscription that ends itself. Connecting to an event (or a frame hook) hands back one of
// these; resetting it or letting it go out of scope removes the callback, so a component keeps
// its connections as members and cannot forget the other half. Move-only: a connection has
// exactly one owner. Ending it after the event itself is gone is harmless.

#include <functional>
#include <utility>

namespace engine {

class [[nodiscard]] Connection {
public:
    Connection() = default;
    // `disconnect` runs once, when the connection is reset, replaced or destroyed.
    explicit Connection(std::function<void()> disconnect) : _disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : _disconnect(std::exchange(other._disconnect, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            _disconnect = std::exchange(other._disconnect, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Removes the callback now; a reset connection stays empty.
    void Reset() {
        if (std::function<void()> disconnect = std::exchange(_disconnect, {})) disconnect();
    }
    bool Connected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

}  // namespace engine
