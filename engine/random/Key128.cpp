/*
 * Formats a key with each half zero-padded to 16 digits, so the texts sort like the keys.
 */
#include "engine/random/Key128.h"

#include <cstdio>

namespace engine {

std::string Key128::ToString() const {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(High),
                  static_cast<unsigned long long>(Low));
    return text;
}

}  // namespace engine
