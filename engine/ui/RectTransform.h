#pragma once
// The transform of a UI object: a rectangle placed by anchors in its parent's rectangle.
// Canvas space is in canvas units with y pointing up; the pivot is where position, rotation
// and scale apply.

#include <array>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

class Graphic;
class ILayoutElement;
class ILayoutGroup;
class ILayoutSelfController;

class RectTransform : public Transform {
public:
    RectTransform() { _asRect = this; }

    // Anchors are fractions of the parent's rect; equal anchors mean a fixed size.
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    // Position of the pivot relative to the anchors' reference point.
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    // The size minus the anchors' span of the parent.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in this object's own space (the pivot is at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size(); }
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;

    // Converts a world (screen) point into this rect's local space; false when the transform
    // cannot be inverted.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 p) override;
    // The same matrix as Transform's, built with the same arithmetic in the same order.
    Matrix4x4 LocalToWorldMatrix() const override;

    // GetRect and the local matrix for a known parent rect (the parent's GetRect, or an empty
    // rect under a plain transform): a walk down a tree works each level out once.
    Rect RectWithin(const Rect& parent) const;
    // LocalPosition for a known parent rect.
    Vector3 LocalPositionWithin(const Rect& parent) const;
    Matrix4x4 LocalMatrixWithin(const Rect& parent) const {
        return LocalMatrixAt(LocalPositionWithin(parent));
    }

    // A root rect (the canvas) takes its size from outside.
    void SetRootSize(Vector2 size);

    void OnTransformChanged() override;

    // The live graphics and layout parts on this object, in the order they went live. The
    // components add and remove themselves as they are enabled and disabled, so layout and
    // raycasts need no type look-ups.
    const std::vector<Graphic*>& Graphics() const { return _graphics; }
    const std::vector<ILayoutElement*>& LayoutElements() const { return _elements; }
    const std::vector<ILayoutGroup*>& LayoutGroups() const { return _groups; }
    const std::vector<ILayoutSelfController*>& SelfControllers() const { return _selfControllers; }
    void AddUiPart(Component* c);
    void RemoveUiPart(Component* c);
    // The rect transform of a component's object, if it has one.
    static RectTransform* Of(const Component* c);

    // Picks up the parts already live when this transform replaced a plain one.
    void OnEnable() override;

protected:
    void CopyLocalsFrom(const Transform& other) override;

private:
    Rect ParentRect() const;
    // The rect's size or anchoring changed: besides the transform change, layouts may move.
    void SizeChanged();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
    float _z = 0;
    bool _hasRootSize = false;
    Vector2 _rootSize{};
    std::vector<Graphic*> _graphics;
    std::vector<ILayoutElement*> _elements;
    std::vector<ILayoutGroup*> _groups;
    std::vector<ILayoutSelfController*> _selfControllers;
};

// A transform as a rect transform, or nullptr (also for nullptr).
inline RectTransform* AsRect(Transform* t) { return t ? t->AsRectTransform() : nullptr; }
inline const RectTransform* AsRect(const Transform* t) {
    return t ? t->AsRectTransform() : nullptr;
}

}  // namespace engine
