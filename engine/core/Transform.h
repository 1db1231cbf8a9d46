#pragma once
// Position, rotation and scale of an object relative to its parent, and access to the hierarchy.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class WorldPosition { Keep, Reset };

// Where an object sits in the world as a walk down the tree worked it out: its world matrix
// (and that matrix's inverse, once asked for) and, for a rect transform, its rect. Each value
// gets a serial of its own, and remembers the serials it was worked out from (its parent's
// placement and its transform's local values), so it is worked out again only when one of them
// changed.
struct WorldPlacement {
    uint64_t Serial = 0;        // none yet
    uint64_t ParentSerial = 0;  // none: placed as the root of a walk
    uint64_t LocalSerial = 0;
    Matrix4x4 World;
    Rect Area{};
    bool IsRect = false;
    bool HasInverse = false;
    bool HasTest = false;
    bool TestedInside = false;  // whether TestedAt is inside Area, once HasTest
    // Whether anything under the object (itself included) could be hit, as of HoldsTargetsAt
    // (a Transform::HitShape(); none yet at 0).
    bool HoldsTargets = true;
    uint64_t HoldsTargetsAt = 0;
    Vector2 TestedAt{};  // the last point tested against this placement
    Matrix4x4 Inverse;   // World.InverseAffine(), once HasInverse
};

class RectTransform;

class Transform : public Component {
public:
    Transform() = default;

    Transform* GetParent() const;
    // Moves this object under `parent` (nullptr: the scene root) as its last child. With Keep,
    // the world position, rotation and scale stay as they were; with Reset, the local ones do.
    void SetParent(Transform* parent, WorldPosition mode = WorldPosition::Keep);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Transform* ancestor) const;

    // Virtual: a RectTransform derives its position from anchors and the parent's rect.
    virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 p);
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 Position() const { return LocalToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 world);
    // Product of the scales up the chain (exact when nothing is rotated about x or y).
    Vector3 LossyScale() const;
    // Sum of z rotations up the chain.
    float WorldRotationZ() const;

    // The matrix from this object's space to its parent's.
    virtual Matrix4x4 LocalMatrix() const;
    // The product of the local matrices up the chain, the root's on the left. Virtual: a
    // RectTransform works out the rects of its chain once per call instead of once per level.
    virtual Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }

    // This transform as a UI rect, or nullptr; cheaper than a dynamic_cast in layout loops.
    RectTransform* AsRectTransform() { return _asRect; }
    const RectTransform* AsRectTransform() const { return _asRect; }

    // Raised after any change of the local values or of the parent; subclasses extend it.
    virtual void OnTransformChanged();

    // Changes with every change of the local values or of the parent (serials are never
    // reused, so a transform made later never repeats one).
    uint64_t LocalSerial() const { return _localSerial; }
    // The placement last worked out for this transform by a walk down the tree (the raycaster
    // keeps it up to date), made empty on first use.
    WorldPlacement& CachedPlacement() const {
        if (!_placement) _placement = std::make_unique<WorldPlacement>();
        return *_placement;
    }
    // A serial no transform or placement has had yet.
    static uint64_t NewSerial() { return ++_lastSerial; }
    // Changes whenever what a walk of the tree could hit may change, but for placement: an
    // object made, moved to another parent, taken out, or made active or inactive, a component
    // going live or not, a graphic starting or stopping to take the pointer. What a walk learnt
    // about a subtree's targets holds while it stays the same.
    static uint64_t HitShape() { return _hitShape; }
    static void MarkHitShapeChanged() { ++_hitShape; }

protected:
    // The local matrix for a given local position, with this transform's rotation and scale.
    Matrix4x4 LocalMatrixAt(Vector3 position) const {
        return Matrix4x4::TRS(position, _localEuler, _localScale);
    }
    // Copies position, rotation and scale when this transform replaces `other`.
    virtual void CopyLocalsFrom(const Transform& other);
    // A local value changed without a change the scene needs to hear of.
    void TouchLocals() { _localSerial = NewSerial(); }
    // Set by a RectTransform to itself as it is made.
    RectTransform* _asRect = nullptr;

private:
    friend class GameObject;

    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale{1, 1, 1};
    uint64_t _localSerial = NewSerial();
    mutable std::unique_ptr<WorldPlacement> _placement;
    static inline uint64_t _lastSerial = 0;
    static inline uint64_t _hitShape = 1;
};

}  // namespace engine
