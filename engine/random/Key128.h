#pragma once
// A 128-bit random key, compared as one unsigned number; sorting a list by fresh keys shuffles it.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

struct Key128 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    auto operator<=>(const Key128&) const = default;
    // 32 lowercase hex digits, high half first.
    std::string ToString() const;
};

}  // namespace engine
