#pragma once
// Lets the cards grow where the screen has room for them: in landscape the board area is wider
// than the portrait one the cards are sized for, so the board is scaled up until its cards fill
// the height between the bars (or the width). In portrait it keeps its scale of 1. Only the
// look changes: the deal, the card sizes and the saved positions stay as the rules make them.

#include "engine/core/Component.h"

namespace app {

class BoardFit : public engine::Component {
public:
    // The room the cards may take, in the parent's units: at most this high and as wide as the
    // parent is, less the margins.
    float RoomHeight = 0;
    float SideMargin = 0;

    void LateUpdate() override;

    // The scale that makes cards spanning `content` fill `room`, never below 1.
    static float FillScale(engine::Vector2 content, engine::Vector2 room);
};

}  // namespace app
