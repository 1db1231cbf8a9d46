/*
 * Works out a UI rectangle's size, local position and world matrix on demand from its anchors,
 * pivot, anchored position and size delta. Apart from the size given to a root, no resolved rect
 * is stored: GetRect and LocalPosition ask the parent for its rect, which asks its own parent in
 * turn, up to a root or a plain transform. Setters store a value and then report it, through
 * SizeChanged when the size may differ and through OnTransformChanged when only the placement
 * does. Lists of the live graphics and layout parts on the same object are kept here too.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    SizeChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    SizeChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    SizeChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == _pivot) return;
    // The size does not depend on the pivot, so no layout rebuild is queued, though the rect's
    // origin and its placement both move.
    _pivot = v;
    OnTransformChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    OnTransformChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    SizeChanged();
}

void RectTransform::StretchToParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {};
    _sizeDelta = {};
    SizeChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    const int i = static_cast<int>(axis);
    const float span = i == 0 ? parent.width * (_anchorMax.x - _anchorMin.x)
                              : parent.height * (_anchorMax.y - _anchorMin.y);
    // Inverts the size formula of RectWithin: in a parent 800 wide, anchors 0.25 to 0.75 span 400,
    // so asking for 500 stores a delta of 100. The other axis keeps its delta.
    Vector2 delta = _sizeDelta;
    (i == 0 ? delta.x : delta.y) = size - span;
    SetSizeDelta(delta);
}

Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1 - _pivot.x, 1 - _pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one in place. With position 10, delta
    // 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives delta 80 and
    // position 20, so the maximum is still 60.
    const Vector2 offset = v - OffsetMin();
    _sizeDelta = _sizeDelta - offset;
    _anchoredPosition =
        _anchoredPosition + Vector2::Scale(offset, Vector2{1 - _pivot.x, 1 - _pivot.y});
    SizeChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror of SetOffsetMin: growth is added to the size, and the pivot moves by its own
    // share of it, which keeps OffsetMin unchanged.
    const Vector2 offset = v - OffsetMax();
    _sizeDelta = _sizeDelta + offset;
    _anchoredPosition = _anchoredPosition + Vector2::Scale(offset, _pivot);
    SizeChanged();
}

Rect RectTransform::ParentRect() const {
    if (auto* parent = AsRect(GetParent())) return parent->GetRect();
    // With an empty parent rect the anchors add nothing, so the size is the size delta alone.
    return {};
}

Rect RectTransform::GetRect() const { return RectWithin(_hasRootSize ? Rect{} : ParentRect()); }

Rect RectTransform::RectWithin(const Rect& parent) const {
    Vector2 size;
    if (_hasRootSize) {
        size = _rootSize;
    } else {
        size = {parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    }
    // The origin is the pivot, so the lower-left corner is usually negative: 200 x 100 with pivot
    // (0.5, 0) gives x -100, y 0.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LocalPosition() const {
    return LocalPositionWithin(_hasRootSize ? Rect{} : ParentRect());
}

Vector3 RectTransform::LocalPositionWithin(const Rect& parent) const {
    // A root has no anchors to resolve; its anchored position is its local position.
    if (_hasRootSize) return {_anchoredPosition.x, _anchoredPosition.y, _z};
    // The anchors' reference point, weighted by the pivot, plus the anchored position.
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    // The parent's rect is measured from the parent's pivot, and so is the result. A parent 800
    // wide with a centred pivot starts at -400; full-stretch anchors and pivot 0.5 add 400,
    // leaving just the anchored position.
    return {parent.x + parent.width * ax + _anchoredPosition.x,
            parent.y + parent.height * ay + _anchoredPosition.y, _z};
}

Matrix4x4 RectTransform::LocalToWorldMatrix() const {
    // Each level's local matrix needs its parent's rect, and that rect needs the rects above it;
    // asked level by level (ParentRect()) that walks to the root at every level, quadratic in
    // the depth, and hit tests ask it for every graphic under the pointer. Here the chain's rects
    // are worked out once, from the root down, and multiplied up exactly as Transform does.
    constexpr size_t MAX_DEPTH = 32;
    // chain[0] is this transform and chain[n - 1] the topmost ancestor.
    std::array<const Transform*, MAX_DEPTH> chain;
    size_t n = 0;
    for (const Transform* t = this; t; t = t->GetParent()) {
        if (n == MAX_DEPTH) return Transform::LocalToWorldMatrix();  // deep trees: the plain walk
        chain[n++] = t;
    }
    // parentRects[i]: what chain[i]->ParentRect() returns (empty under a plain transform).
    std::array<Rect, MAX_DEPTH> parentRects;
    Rect above{};
    for (size_t i = n; i-- > 0;) {
        // A plain transform does not update `above`, so the parent's type is checked here;
        // otherwise a rect below a plain transform would take its size from a rect further up.
        parentRects[i] = i + 1 < n && chain[i + 1]->AsRectTransform() ? above : Rect{};
        if (const RectTransform* r = chain[i]->AsRectTransform())
            above = r->RectWithin(parentRects[i]);
    }
    auto local = [&](size_t i) {
        const RectTransform* r = chain[i]->AsRectTransform();
        return r ? r->LocalMatrixAt(r->LocalPositionWithin(parentRects[i]))
                 : chain[i]->LocalMatrix();
    };
    Matrix4x4 m = local(0);
    // Parents multiply from the left, so a point passes through the innermost local matrix first.
    for (size_t i = 1; i < n; ++i) m = local(i) * m;
    return m;
}

void RectTransform::SetLocalPosition(Vector3 p) {
    const Vector3 now = LocalPosition();
    // SetAnchoredPosition returns early when x and y are unchanged, so a move along z alone has to
    // be noted here.
    if (p.z != _z) TouchLocals();
    _z = p.z;
    // Local and anchored position differ by a constant offset while the parent and anchors stand
    // still, so the same difference can be added to either.
    SetAnchoredPosition(_anchoredPosition + Vector2{p.x - now.x, p.y - now.y});
}

void RectTransform::SetRootSize(Vector2 size) {
    // The first call goes through even for a zero size, because it also switches the rect over to
    // ignoring its parent, anchors and size delta.
    if (_hasRootSize && size == _rootSize) return;
    _hasRootSize = true;
    _rootSize = size;
    SizeChanged();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    const Matrix4x4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint({r.xMin(), r.yMin(), 0}), m.MultiplyPoint({r.xMin(), r.yMax(), 0}),
            m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    // Starts from a real corner, since rotation or negative scale can make any of the four the
    // extreme one. A 100 x 100 square turned by 45 degrees gives bounds about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Matrix4x4 m = LocalToWorldMatrix();
    const float det = m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0);
    // The determinant is the factor by which the x/y part scales area. It falls to zero for a rect
    // scaled flat or turned edge-on; `local` is then left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const Vector3 p = m.InverseAffine().MultiplyPoint({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && GetRect().Contains(local);
}

void RectTransform::OnTransformChanged() { Transform::OnTransformChanged(); }

void RectTransform::SizeChanged() {
    OnTransformChanged();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::CopyLocalsFrom(const Transform& other) {
    // The fields below are written directly, past the setters, so one TouchLocals at the end
    // covers them all. Root size and the part lists are not taken over.
    Transform::CopyLocalsFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = r->_anchorMin;
        _anchorMax = r->_anchorMax;
        _pivot = r->_pivot;
        _anchoredPosition = r->_anchoredPosition;
        _sizeDelta = r->_sizeDelta;
    } else {
        // A plain transform's position becomes the anchored position.
        const Vector3 p = other.LocalPosition();
        _anchoredPosition = {p.x, p.y};
        _z = p.z;
    }
    TouchLocals();
}

}  // namespace engine

namespace engine {
namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    // The item is null when the caller's cast did not match. A repeated add keeps the first
    // position in the list.
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    if (item) std::erase(list, item);
}

}  // namespace

void RectTransform::AddUiPart(Component* c) {
    MarkHitShapeChanged();
    // One component may enter several lists, for instance a graphic that is also a layout element.
    // The lists hold plain pointers and own nothing.
    AddOnce(_graphics, dynamic_cast<Graphic*>(c));
    AddOnce(_elements, dynamic_cast<ILayoutElement*>(c));
    AddOnce(_groups, dynamic_cast<ILayoutGroup*>(c));
    AddOnce(_selfControllers, dynamic_cast<ILayoutSelfController*>(c));
}

void RectTransform::RemoveUiPart(Component* c) {
    MarkHitShapeChanged();
    // The casts need the component's full type, so this must run before its derived destructor has
    // finished; after that they yield null and the pointers would stay behind.
    RemoveFrom(_graphics, dynamic_cast<Graphic*>(c));
    RemoveFrom(_elements, dynamic_cast<ILayoutElement*>(c));
    RemoveFrom(_groups, dynamic_cast<ILayoutGroup*>(c));
    RemoveFrom(_selfControllers, dynamic_cast<ILayoutSelfController*>(c));
}

RectTransform* RectTransform::Of(const Component* c) {
    return c ? AsRect(c->GetTransform()) : nullptr;
}

void RectTransform::OnEnable() {
    GameObject* go = GetGameObject();
    for (const auto& c : go->Components()) {
        // This transform is itself among the components and is skipped. Parts that had already
        // added themselves are not doubled, thanks to AddOnce.
        if (c.get() != this && c->IsActiveAndEnabled()) AddUiPart(c.get());
    }
}

}  // namespace engine
