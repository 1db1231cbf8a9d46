#pragma once
// The connections of one component, ended together: a component adds each subscription with
// `+=` when it starts listening and clears the list when it stops (or lets it go with itself).

#include <cstddef>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

class Connections {
public:
    Connections() = default;
    Connections(Connections&&) = default;
    Connections& operator=(Connections&& other) noexcept {
        if (this != &other) {
            Clear();
            _list = std::move(other._list);
        }
        return *this;
    }
    ~Connections() { Clear(); }

    Connections& operator+=(Connection connection) {
        _list.push_back(std::move(connection));
        return *this;
    }
    // Ends every connection, the newest first.
    void Clear() {
        while (!_list.empty()) _list.pop_back();
    }
    bool Empty() const { return _list.empty(); }
    size_t Size() const { return _list.size(); }

private:
    std::vector<Connection> _list;
};

}  // namespace engine
