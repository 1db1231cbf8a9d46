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
    auto* parent = dynamic_cast<engine::RectTransform*>(board->GetParent());
    if (!parent) return;
    // The cards' extent around the board's centre, unscaled.
    float halfWidth = 0, halfHeight = 0;
    for (size_t i = 0; i < board->ChildCount(); ++i) {
        auto* card = dynamic_cast<engine::RectTransform*>(board->GetChild(i));
        if (!card || !card->GetGameObject()->ActiveSelf()) continue;
        const engine::Rect r = card->GetRect();
        const engine::Vector3 at = card->LocalPosition();
        halfWidth = std::max({halfWidth, std::abs(at.x + r.xMin()), std::abs(at.x + r.xMax())});
        halfHeight = std::max({halfHeight, std::abs(at.y + r.yMin()), std::abs(at.y + r.yMax())});
    }
    const engine::Vector2 room{parent->GetRect().width - 2 * SideMargin, RoomHeight};
    // No wider than the board the cards are sized for (portrait): they already fill its width.
    const auto* own = dynamic_cast<engine::RectTransform*>(board);
    const bool wider = own && room.x > own->GetRect().width + 0.5f;
    const float scale = wider ? FillScale({2 * halfWidth, 2 * halfHeight}, room) : 1.0f;
    if (board->LocalScale().x != scale) board->SetLocalScale({scale, scale, 1});
}

}  // namespace app
