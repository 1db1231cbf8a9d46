#include "engine/ui/Graphic.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject() ? GetGameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetVerticesDirty() {
    _verticesDirty = true;
    if (Scene* s = GetScene()) s->MarkChanged();
}

void Graphic::SetLayoutDirty() {
    _layoutDirty = true;
    if (Scene* s = GetScene()) s->MarkChanged();
}

const Mesh& Graphic::GetMesh() {
    const RectTransform* rt = GetRectTransform();
    const Rect now = rt ? rt->GetRect() : Rect{};
    if (_verticesDirty || !(now == _builtRect)) Rebuild();
    return _mesh;
}

void Graphic::Rebuild() {
    const RectTransform* rt = GetRectTransform();
    _builtRect = rt ? rt->GetRect() : Rect{};
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    _verticesDirty = false;
}

void Graphic::OnPopulateMesh(Mesh& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    mesh.AddRect(rt->GetRect(), _color);
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::OnEnable() { SetVerticesDirty(); }

void Graphic::OnDisable() {
    if (Scene* s = GetScene()) s->MarkChanged();
}

}  // namespace engine
