#pragma once
// Board sizes per stage, (columns, rows), for each difficulty index, and the default tunables
// of the gameplay core.

#include <array>
#include <vector>

#include "engine/core/Math.h"

using StageTable = std::vector<engine::Vector2>;

namespace stage_defaults {

inline StageTable EasyStages() {
    return {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 3}, {4, 4}, {4, 4}, {5, 4}};
}
inline StageTable NormalStages() {
    return {{3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}, {5, 5}, {6, 5}, {6, 5}, {6, 6}, {6, 6}};
}
inline StageTable HardStages() {
    return {{3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {6, 6}, {7, 6}, {7, 7}, {7, 7}};
}

}  // namespace stage_defaults
