#include "app/scene/BoardFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace app {

float BoardFit::FillScale(engine::Vector2 content, engine::Vector2 room) {
    if (content.x <= 0 || content.y <= 0) return 1;
    return std::max(1.0f, std::min(room.x / content.x, room.y / content.y));
}

void BoardFit::LateUpdate() {
    engine::Transform* board = GetTransform();
    auto* parent = engine::AsRect(board->GetParent());
    if (!parent) return;
    const engine::Rect parentRect = parent->GetRect();
    const engine::Vector2 room{parentRect.width - 2 * SideMargin, RoomHeight};
    // No wider than the board the cards are sized for (portrait): they already fill its width,
    // and the cards' extent is not needed.
    const auto* own = board->AsRectTransform();
    const engine::Rect ownRect = own ? own->RectWithin(parentRect) : engine::Rect{};
    const bool wider = own && room.x > ownRect.width + 0.5f;
    float scale = 1.0f;
    if (wider) {
        // The cards' extent around the board's centre, unscaled; each card's rect and place
        // from the board's rect, worked out once.
        float halfWidth = 0, halfHeight = 0;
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
    if (board->LocalScale().x != scale) board->SetLocalScale({scale, scale, 1});
}

}  // namespace app
