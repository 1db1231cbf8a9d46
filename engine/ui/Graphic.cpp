#include "engine/ui/Graphic.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    SetVerticesDirty();
}

void Graphic::SetTint(Color c) {
    if (c == _tint) return;
    _tint = c;
    SetVerticesDirty();
}

namespace {
std::vector<Graphic*>& Registry() {
    static std::vector<Graphic*> graphics;
    return graphics;
}
}  // namespace

const std::vector<Graphic*>& Graphic::All() { return Registry(); }

RectTransform* Graphic::GetRectTransform() const { return AsRect(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
    return GetGameObject() ? GetGameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetRaycastTarget(bool on) {
    if (_raycastTarget == on) return;
    _raycastTarget = on;
    // The raycaster skips subtrees it remembers as holding no targets; without this mark, a target
    // switched on there would stay unhit.
    Transform::MarkHitShapeChanged();
    if (Scene* s = GetScene()) s->MarkChanged();  // what the pointer is over may change
}

void Graphic::SetVerticesDirty() {
    _verticesDirty = true;
    // A graphic is hit by its rect, whatever its mesh shows.
    if (Scene* s = GetScene()) s->MarkLooksChanged();
}

void Graphic::SetLayoutDirty() {
    _layoutDirty = true;
    if (Scene* s = GetScene()) s->MarkChanged();
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

namespace {
// Changes whenever a transform from this one up to the root changes its local values or its
// parent (what a rect is worked out from).
uint64_t ChainSerial(const Transform* t) {
    uint64_t h = 0;
    for (; t; t = t->GetParent()) h = (h ^ t->LocalSerial()) * 0x9E3779B97F4A7C15ull + 1;
    return h;
}
}  // namespace

const Mesh& Graphic::GetMesh() {
    // The rect is worked out from every rect above it: asked only when one of them may have
    // changed since it was last asked (a frame asks every graphic drawn).
    const uint64_t chain = ChainSerial(GetTransform());
    if (!_verticesDirty && chain == _checkedChain) return _mesh;
    const RectTransform* rt = GetRectTransform();
    const Rect now = rt ? rt->GetRect() : Rect{};
    if (_verticesDirty || !(now == _builtRect)) Rebuild();
    _checkedChain = chain;
    return _mesh;
}

void Graphic::Rebuild() {
    const RectTransform* rt = GetRectTransform();
    _builtRect = rt ? rt->GetRect() : Rect{};
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    if (!(_tint == Color::White())) {
        for (UIVertex& v : _mesh.Vertices) v.Tint = v.Tint * _tint;
    }
    _meshSerial = Transform::NewSerial();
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

void Graphic::OnEnable() {
    Registry().push_back(this);
    if (RectTransform* rt = GetRectTransform()) rt->AddUiPart(this);
    if (Scene* s = GetScene()) s->MarkChanged();  // a new target for the pointer
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnDisable() {
    // Keeps the others in enabling order, but shifts them: don't disable graphics while iterating
    // All().
    std::erase(Registry(), this);
    if (RectTransform* rt = GetRectTransform()) rt->RemoveUiPart(this);
    if (Scene* s = GetScene()) s->MarkChanged();
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

}  // namespace engine
