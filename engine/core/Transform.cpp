/*
 * Places objects relative to their parents. Only local values are stored; world position, scale
 * and rotation are worked out on request by walking up the parents, which come from the game
 * objects. Setters that change something end in OnTransformChanged, which marks the locals as
 * touched and tells the scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Transform::GetParent() const {
    GameObject* p = GetGameObject() ? GetGameObject()->GetParent() : nullptr;
    return p ? p->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const { return GetGameObject()->ChildCount(); }

Transform* Transform::GetChild(size_t index) const {
    GameObject* c = GetGameObject()->GetChild(index);
    return c ? c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = GetGameObject()->Find(path);
    return c ? c->GetTransform() : nullptr;
}

// A transform counts as its own child here, which also lets SetParent refuse to put an object
// under itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->GetParent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = GetGameObject();
    const auto& list = go->GetParent() ? go->GetParent()->_children : go->GetScene()->_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == go) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = GetGameObject();
    auto& list = go->GetParent() ? go->GetParent()->_children : go->GetScene()->_roots;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    // Any index out of range means last. The target is the place after removal: in A B C D, moving
    // A to 2 gives B C A D.
    const int target = (index < 0 || index > last) ? last : index;
    if (target == current) return;
    auto moving = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(moving));
    OnTransformChanged();
}

void Transform::SetParent(Transform* parent, WorldPosition mode) {
    GameObject* go = GetGameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot move ", go->GetPath(), " under its own descendant");
        return;
    }
    // World values are read before Reparent, since afterwards the walk would go up the new
    // parents.
    const Matrix4x4 world = LocalToWorldMatrix();
    const Vector3 lossy = LossyScale();
    const float rotZ = WorldRotationZ();
    go->GetScene()->Reparent(go, parent ? parent->GetGameObject() : nullptr);
    if (mode == WorldPosition::Keep) {
        const Matrix4x4 parentInverse =
            parent ? parent->LocalToWorldMatrix().InverseAffine() : Matrix4x4{};
        SetLocalPosition(parentInverse.MultiplyPoint(world.GetPosition()));
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent of 2 becomes local 3. Under a parent scale of 0 the world
        // value is kept as it is, to avoid dividing by zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(lossy.x, ps.x), safeDiv(lossy.y, ps.y), safeDiv(lossy.z, ps.z)};
        // Only the z angle is kept in world terms: 90 under a parent at 30 becomes 60. The x and y
        // angles stay local.
        _localEuler.z = rotZ - (parent ? parent->WorldRotationZ() : 0.0f);
    }
    // Scale and rotation were written directly above, so their change is announced here.
    OnTransformChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    OnTransformChanged();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    if (degrees == _localEuler) return;
    _localEuler = degrees;
    OnTransformChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    if (s == _localScale) return;
    _localScale = s;
    OnTransformChanged();
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->LocalToWorldMatrix().InverseAffine().MultiplyPoint(world)
                            : world);
}

// Multiplies scales axis by axis and takes no account of rotation between the levels.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = GetParent(); p; p = p->GetParent()) {
        const Vector3 ps = p->LocalScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

float Transform::WorldRotationZ() const {
    float z = _localEuler.z;
    // The sum is not wrapped: 350 under 20 gives 370.
    for (Transform* p = GetParent(); p; p = p->GetParent()) z += p->LocalEulerAngles().z;
    return z;
}

Matrix4x4 Transform::LocalMatrix() const { return LocalMatrixAt(LocalPosition()); }

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = LocalMatrix();
    // Each parent multiplies from the left, giving grandparent * parent * local.
    for (Transform* p = GetParent(); p; p = p->GetParent()) m = p->LocalMatrix() * m;
    return m;
}

void Transform::OnTransformChanged() {
    TouchLocals();
    if (Scene* scene = GetScene()) scene->MarkChanged();
}

// Unlike the setters, this does not mark the scene as changed.
void Transform::CopyLocalsFrom(const Transform& other) {
    _localPosition = other.LocalPosition();
    _localEuler = other._localEuler;
    _localScale = other._localScale;
    TouchLocals();
}

}  // namespace engine
