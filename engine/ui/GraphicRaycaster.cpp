#include "engine/ui/GraphicRaycaster.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Where an object is while the tree is walked from a canvas down: its world matrix and, for a
// rect transform, its rect. Each level is worked out at most once, from its parent's, instead of
// walking to the root again for every graphic (a hover test looks at every graphic the pointer
// misses).
struct Placement {
    Matrix4x4 World;
    Rect Area{};
    bool IsRect = false;
};

Placement PlaceRoot(const Transform* t) {
    Placement p;
    p.World = t->LocalToWorldMatrix();
    if (const RectTransform* r = t->AsRectTransform()) {
        p.Area = r->GetRect();
        p.IsRect = true;
    }
    return p;
}

Placement PlaceChild(const Transform* t, const Placement& parent) {
    Placement p;
    if (const RectTransform* r = t->AsRectTransform()) {
        const Rect parentRect = parent.IsRect ? parent.Area : Rect{};
        p.World = parent.World * r->LocalMatrixWithin(parentRect);
        p.Area = r->RectWithin(parentRect);
        p.IsRect = true;
    } else {
        p.World = parent.World * t->LocalMatrix();
    }
    return p;
}

// Graphic::IsRaycastLocationValid with the placement already known.
bool Contains(const Placement& at, Vector2 screen) {
    const Matrix4x4& m = at.World;
    const float det = m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0);
    if (std::fabs(det) < 1e-12f) return false;
    const Vector3 local = m.InverseAffine().MultiplyPoint({screen.x, screen.y, 0});
    return at.Area.Contains({local.x, local.y});
}

// A live raycast target the point is inside: masks and canvas groups have the last word.
bool Hits(const Graphic* g, Vector2 p) {
    const GameObject* go = g->GetGameObject();
    Rect clip;
    if (RectMask2D::ClipRectFor(go, clip) && !clip.Contains(p)) return false;
    return CanvasGroup::AllowsRaycasts(go);
}

// An object's placement, worked out from its parent's the first time it is needed: objects
// with no raycast target in or under them never need theirs.
struct LazyPlacement {
    const GameObject* Object;
    LazyPlacement* Parent;  // none for a canvas root
    Placement Value{};
    bool Known = false;

    const Placement& Get() {
        if (!Known) {
            Value = Parent ? PlaceChild(Object->GetTransform(), Parent->Get())
                           : PlaceRoot(Object->GetTransform());
            Known = true;
        }
        return Value;
    }
};

// Depth-first drawing order reversed: later children first, then the object itself.
Graphic* TopmostUnder(LazyPlacement& at, Vector2 p, const std::vector<Canvas*>& canvases) {
    const GameObject* go = at.Object;
    for (size_t i = go->ChildCount(); i-- > 0;) {
        const GameObject* child = go->GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        // A nested canvas is searched on its own turn, by its sorting order.
        bool nested = false;
        for (const Canvas* c : canvases) nested = nested || c->GetGameObject() == child;
        if (nested) continue;
        LazyPlacement placed{child, &at};
        if (Graphic* g = TopmostUnder(placed, p, canvases)) return g;
    }
    const RectTransform* rect = AsRect(go->GetTransform());
    if (!rect) return nullptr;
    const auto& graphics = rect->Graphics();
    bool inside = false, tested = false;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const Graphic* g = *it;
        if (!g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
        if (!tested) {
            inside = Contains(at.Get(), p);
            tested = true;
        }
        if (!inside) return nullptr;
        if (Hits(g, p)) return *it;
    }
    return nullptr;
}

}  // namespace

Graphic* GraphicRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
    const auto canvases = Canvas::All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
        const GameObject* root = canvas->GetGameObject();
        if (!root->ActiveInHierarchy()) continue;
        LazyPlacement placed{root, nullptr};
        if (Graphic* g = TopmostUnder(placed, screenPoint, canvases)) return g;
    }
    return nullptr;
}

}  // namespace engine
