/*
 * Every late update compares the parent's width with the side layout's needs, swaps the layout
 * when the answer changes, then scales the board to the room that layout leaves. The swap comes
 * before the measuring because it can move the board. The portrait places are recorded on the
 * first switch to the side layout and reused for each return, so later changes to them are not
 * picked up.
 */
#include "app/scene/BoardFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace app {

// The tighter direction decides: content 400 by 400 in a room of 600 by 500 gives min(1.5, 1.25) =
// 1.25. Empty content, as with no active cards, gives 1.
float BoardFit::FillScale(engine::Vector2 content, engine::Vector2 room) {
    if (content.x <= 0 || content.y <= 0) return 1;
    return std::max(1.0f, std::min(room.x / content.x, room.y / content.y));
}

// With a room height of 900 and columns of 200, the width must reach 1300. Columns or a height
// left at zero keep the portrait layout.
bool BoardFit::SideColumnsFit(float width, float roomHeight, float columnWidth) {
    return columnWidth > 0 && roomHeight > 0 && width >= roomHeight + 2 * columnWidth;
}

void BoardFit::ApplySideLayout(bool side) {
    auto* own = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (_kept.empty() && side) {
        // The portrait places, as built, to go back to.
        for (const SidePlace& p : SidePlaces) {
            // A missing rect still gets an entry, so that `_kept` and `SidePlaces` stay matched by
            // index.
            engine::RectTransform* rt = p.Rect.Get();
            _kept.push_back(rt ? Kept{rt->AnchorMin(), rt->AnchorMax(), rt->Pivot(),
                                      rt->AnchoredPosition(), rt->SizeDelta()}
                               : Kept{});
        }
        if (own) _portraitPosition = own->AnchoredPosition();
    }
    for (size_t i = 0; i < SidePlaces.size() && i < _kept.size(); ++i) {
        engine::RectTransform* rt = SidePlaces[i].Rect.Get();
        if (!rt) continue;
        const Kept& k = _kept[i];
        rt->SetAnchors(side ? SidePlaces[i].Anchor : k.AnchorMin,
                       side ? SidePlaces[i].Anchor : k.AnchorMax);
        rt->SetPivot(side ? SidePlaces[i].Anchor : k.Pivot);
        rt->SetAnchoredPosition(side ? SidePlaces[i].Position : k.Position);
        const engine::Vector2 size = SidePlaces[i].Size;
        // A part without a full size keeps its own in both layouts, so there is nothing to
        // restore.
        if (size.x > 0 && size.y > 0) rt->SetSizeDelta(side ? size : k.Size);
    }
    // Centred in the panel's height there, not between the bars.
    if (own && !_kept.empty())
        own->SetAnchoredPosition(side ? engine::Vector2{0, 0} : _portraitPosition);
    _side = side;
}

void BoardFit::LateUpdate() {
    engine::Transform* board = GetTransform();
    auto* parent = engine::AsRect(board->GetParent());
    if (!parent) return;
    const engine::Rect parentRect = parent->GetRect();
    const float parentWidth = parentRect.width;
    const bool side = SideColumnsFit(parentWidth, SideRoomHeight, SideColumnWidth);
    if (side != _side) ApplySideLayout(side);
    const engine::Vector2 room =
        side ? engine::Vector2{parentWidth - 2 * SideColumnWidth, SideRoomHeight}
             : engine::Vector2{parentWidth - 2 * SideMargin, RoomHeight};
    // No wider than the board the cards are sized for (portrait): they already fill its width,
    // and the cards' extent is not needed.
    const auto* own = board->AsRectTransform();
    const engine::Rect ownRect = own ? own->RectWithin(parentRect) : engine::Rect{};
    // The half unit of slack keeps rounding from counting as extra width.
    const bool wider = own && room.x > ownRect.width + 0.5f;
    float scale = 1.0f;
    if (wider) {
        // The cards' extent around the board's centre, unscaled; each card's rect and place
        // from the board's rect, worked out once.
        float halfWidth = 0, halfHeight = 0;
        // Doubling the farthest reach keeps off-centre cards inside: edges at -300 and 200 count
        // as 600 wide, not 500.
        for (size_t i = 0; i < board->ChildCount(); ++i) {
            auto* card = engine::AsRect(board->GetChild(i));
            if (!card || !card->GetGameObject()->ActiveSelf()) continue;
            const engine::Rect r = card->RectWithin(ownRect);
            const engine::Vector3 at = card->LocalPositionWithin(ownRect);
            halfWidth = std::max({halfWidth, std::abs(at.x + r.xMin()), std::abs(at.x + r.xMax())});
            halfHeight =
                std::max({halfHeight, std::abs(at.y + r.yMin()), std::abs(at.y + r.yMax())});
        }
        scale = FillScale({2 * halfWidth, 2 * halfHeight}, room);
    }
    // Written only on a change, so a settled board's transform is left alone.
    if (board->LocalScale().x != scale) board->SetLocalScale({scale, scale, 1});
}

}  // namespace app
