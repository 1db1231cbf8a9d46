#pragma once
// The kinds of difficulty a preset can start; only Easy, Medium and Advance are playable, the
// other two play as Easy.

#include <cstdint>

enum class DifficultyType : int32_t {
    Easy = 0,
    Medium = 1,
    Advance = 2,
    Hard = 3,
    Expert = 4,
};

// The difficulty index (0 Easy, 1 Normal, 2 Advance) a preset of this type plays at.
inline int DifficultyIndexOf(DifficultyType type) {
    switch (type) {
        case DifficultyType::Medium: return 1;
        case DifficultyType::Advance: return 2;
        default: return 0;
    }
}
