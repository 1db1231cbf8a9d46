#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Where an object is while the tree is walked from a canvas down (see WorldPlacement). Each
// level is worked out from its parent's, instead of walking to the root again for every graphic
// (a hover test looks at every graphic the pointer misses), and is kept on the transform: a
// resting pointer is looked at again whenever anything moved, and most of the tree has not.
void Place(const Transform* t, const WorldPlacement* parent, Matrix4x4& world, Rect& area,
           bool& isRect) {
    const RectTransform* r = t->AsRectTransform();
    if (!parent) {
        world = t->LocalToWorldMatrix();
        area = r ? r->GetRect() : Rect{};
    } else if (r) {
        const Rect parentRect = parent->IsRect ? parent->Area : Rect{};
        world = parent->World * r->LocalMatrixWithin(parentRect);
        area = r->RectWithin(parentRect);
    } else {
        world = parent->World * t->LocalMatrix();
        area = Rect{};
    }
    isRect = r != nullptr;
}

bool SameBits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A canvas at the root of the scene is placed by its own local values alone. One under another
// object (a nested canvas) depends on everything above it, so it is worked out every time; it
// keeps its serial while the value stays the same, and with it every placement below.
WorldPlacement& PlaceRoot(const Transform* t) {
    WorldPlacement& cached = t->CachedPlacement();
    if (!t->GetParent() && cached.Serial != 0 && cached.ParentSerial == 0 &&
        cached.LocalSerial == t->LocalSerial()) {
        return cached;
    }
    Matrix4x4 world;
    Rect area;
    bool isRect = false;
    Place(t, nullptr, world, area, isRect);
    if (cached.Serial != 0 && cached.IsRect == isRect && SameBits(cached.World, world) &&
        SameBits(cached.Area, area)) {
        cached.ParentSerial = 0;  // the same value, now known from these local values
        cached.LocalSerial = t->LocalSerial();
        return cached;
    }
    cached.World = world;
    cached.Area = area;
    cached.IsRect = isRect;
    cached.HasInverse = false;
    cached.HasTest = false;
    cached.Serial = Transform::NewSerial();
    cached.ParentSerial = 0;
    cached.LocalSerial = t->LocalSerial();
    return cached;
}

// Works a child's placement out again from its parent's.
void Recompute(const Transform* t, const WorldPlacement& parent, WorldPlacement& cached) {
    Place(t, &parent, cached.World, cached.Area, cached.IsRect);
    cached.HasInverse = false;
    cached.HasTest = false;
    cached.Serial = Transform::NewSerial();
    cached.ParentSerial = parent.Serial;
    cached.LocalSerial = t->LocalSerial();
}

inline WorldPlacement& PlaceChild(const Transform* t, const WorldPlacement& parent) {
    WorldPlacement& cached = t->CachedPlacement();
    if (cached.Serial == 0 || cached.ParentSerial != parent.Serial ||
        cached.LocalSerial != t->LocalSerial()) {
        Recompute(t, parent, cached);
    }
    return cached;
}

// Graphic::IsRaycastLocationValid with the placement already known.
bool ContainsNow(WorldPlacement& at, Vector2 screen) {
    const Matrix4x4& m = at.World;
    const float det = m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0);
    if (std::fabs(det) < 1e-12f) return false;
    if (!at.HasInverse) {
        at.Inverse = m.InverseAffine();
        at.HasInverse = true;
    }
    const Vector3 local = at.Inverse.MultiplyPoint({screen.x, screen.y, 0});
    return at.Area.Contains({local.x, local.y});
}

// The same, kept for the point last tested: a resting pointer tests the same point against
// placements that have not changed.
bool Contains(WorldPlacement& at, Vector2 screen) {
    if (!at.HasTest || std::memcmp(&at.TestedAt, &screen, sizeof screen) != 0) {
        at.TestedInside = ContainsNow(at, screen);
        at.TestedAt = screen;
        at.HasTest = true;
    }
    return at.TestedInside;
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
    WorldPlacement* Value = nullptr;

    WorldPlacement& Get() {
        if (!Value) {
            Value = Parent ? &PlaceChild(Object->GetTransform(), Parent->Get())
                           : &PlaceRoot(Object->GetTransform());
        }
        return *Value;
    }
};

// Depth-first drawing order reversed: later children first, then the object itself. `holds`:
// whether anything under the object could be hit, worked out when the walk went through all of
// it (no hit); kept on the object's placement, so a later walk passes over a subtree that holds
// nothing while the tree's shape stays the same (Transform::HitShape).
// `nested`: the objects of the canvases that sit under another object (a root never does).
Graphic* TopmostUnder(LazyPlacement& at, Vector2 p, const std::vector<const GameObject*>& nested,
                      bool& holds) {
    const GameObject* go = at.Object;
    holds = false;
    for (size_t i = go->ChildCount(); i-- > 0;) {
        const GameObject* child = go->GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        // A nested canvas is searched on its own turn, by its sorting order.
        if (!nested.empty() && std::find(nested.begin(), nested.end(), child) != nested.end()) {
            holds = true;  // it may stop being one
            continue;
        }
        const WorldPlacement& known = child->GetTransform()->CachedPlacement();
        if (known.HoldsTargetsAt == Transform::HitShape() && !known.HoldsTargets) continue;
        LazyPlacement placed{child, &at};
        bool childHolds = false;
        if (Graphic* g = TopmostUnder(placed, p, nested, childHolds)) return g;
        holds = holds || childHolds;
    }
    const RectTransform* rect = go->GetTransform()->AsRectTransform();
    Graphic* hit = nullptr;
    if (rect) {
        const auto& graphics = rect->Graphics();
        bool inside = false, tested = false;
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
            holds = true;
            if (!tested) {
                inside = Contains(at.Get(), p);
                tested = true;
            }
            if (!inside) break;
            if (Hits(g, p)) {
                hit = g;
                break;
            }
        }
    }
    if (!hit) {
        WorldPlacement& mine = go->GetTransform()->CachedPlacement();
        mine.HoldsTargets = holds;
        mine.HoldsTargetsAt = Transform::HitShape();
    }
    return hit;
}

}  // namespace

Graphic* GraphicRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
    const auto canvases = Canvas::All();
    std::vector<const GameObject*> nested;
    for (const Canvas* c : canvases) {
        if (c->GetGameObject()->GetParent()) nested.push_back(c->GetGameObject());
    }
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
        const GameObject* root = canvas->GetGameObject();
        if (!root->ActiveInHierarchy()) continue;
        LazyPlacement placed{root, nullptr};
        bool holds = false;
        if (Graphic* g = TopmostUnder(placed, screenPoint, nested, holds)) return g;
    }
    return nullptr;
}

}  // namespace engine
