#pragma once
// A UI object placed at a rect of its parent, in canvas units: anchors and pivot at the parent's
// and its own (0, 0) corner, so the rect's position and size are the object's own.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::GameObject* PlacedAt(const char* name, engine::Rect r, engine::GameObject* parent) {
    engine::GameObject* go =
        engine::GameObject::CreateWith<engine::RectTransform>(name, parent->GetTransform());
    auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return go;
}

}  // namespace testing_support
