#pragma once
// Lets the cards grow where the screen has room for them: in landscape the board area is wider
// than the portrait one the cards are sized for, so the board is scaled up until its cards fill
// the height between the bars (or the width). In portrait it keeps its scale of 1. Only the
// look changes: the deal, the card sizes and the saved positions stay as the rules make them.
//
// A landscape screen wide enough for a column each side of a board as tall as the whole panel
// (a phone on its side) takes the middles of the bars into those columns (the countdown and
// score on the left, the look button on the right) and gives the board the panel's whole
// height: there the largest board's cards stay big enough for a finger.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace app {

class BoardFit : public engine::Component {
public:
    // The room the cards may take, in the parent's units: at most this high and as wide as the
    // parent is, less the margins.
    float RoomHeight = 0;
    float SideMargin = 0;

    // The side layout: the width of each column, the room the board has there (its height; as
    // wide as the parent less the columns), and where each moved part goes (anchored at
    // `Anchor` of its parent, its pivot there too, at `Position`, and of `Size` unless that is
    // zero).
    float SideColumnWidth = 0;
    float SideRoomHeight = 0;
    struct SidePlace {
        engine::Ref<engine::RectTransform> Rect;
        engine::Vector2 Anchor;
        engine::Vector2 Position;
        engine::Vector2 Size{};
    };
    std::vector<SidePlace> SidePlaces;

    void LateUpdate() override;

    // The scale that makes cards spanning `content` fill `room`, never below 1.
    static float FillScale(engine::Vector2 content, engine::Vector2 room);
    // Whether a parent `width` wide holds the side columns beside a square board of
    // `roomHeight` (the largest board is square).
    static bool SideColumnsFit(float width, float roomHeight, float columnWidth);
    bool SideLayout() const { return _side; }

private:
    void ApplySideLayout(bool side);

    struct Kept {
        engine::Vector2 AnchorMin, AnchorMax, Pivot, Position, Size;
    };
    std::vector<Kept> _kept;  // the portrait places of SidePlaces, once taken
    engine::Vector2 _portraitPosition;
    bool _side = false;
};

}  // namespace app
