#pragma once
// One place of the board grid. The same place object is shared by the board list, the card
// standing on it and the saved-game record.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct MatrixBoardPlace {
    engine::Vector2 MIndex;                 // x = column, y = row, from 0
    engine::Vector2 MTransform;             // the card's position relative to the board's origin
    std::optional<std::string> SpriteName;  // none on an empty place
    bool Disabled = false;                  // an empty place: no card to play
};

using BoardPlaceRef = std::shared_ptr<MatrixBoardPlace>;
using BoardList = std::vector<BoardPlaceRef>;
