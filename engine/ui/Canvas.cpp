/*
 * Keeps the enabled canvases in drawing order, fits them to the screen, and works out how groups
 * and masks affect an object. Canvases register on enable, and All sorts them again only when the
 * kept order no longer holds. Groups and masks are listed from constructor to destructor, so the
 * static queries check IsEnabled themselves. Those queries combine what they find on the object
 * and its ancestors: alphas multiply, one refusing group is enough, and mask rects intersect.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

std::vector<Canvas*>& Canvas::Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

namespace {

// The registry in drawing order, with each canvas's place in the registry: kept between calls
// (the raycaster and the UI system ask every frame) while the registry stays the same, and
// used while it is still ordered by sorting order and, on ties, by place, which is what a
// stable sort of the registry gives.
struct DrawingOrder {
    std::vector<Canvas*> Canvases;
    std::vector<size_t> Places;
    bool Known = false;

    // SortingOrder is a public field that changes without notice, so the order is checked on each
    // call. Take A (place 0, order 5) and B (place 1, order 0), kept as B, A: if A drops to 0 they
    // tie, but places 1 and 0 are out of order, so a new sort is needed.
    bool StillHolds() const {
        for (size_t i = 1; i < Canvases.size(); ++i) {
            const int before = Canvases[i - 1]->SortingOrder, now = Canvases[i]->SortingOrder;
            if (before > now || (before == now && Places[i - 1] > Places[i])) return false;
        }
        return true;
    }
};

DrawingOrder& KeptOrder() {
    static DrawingOrder order;
    return order;
}

}  // namespace

std::vector<Canvas*> Canvas::All() {
    DrawingOrder& order = KeptOrder();
    // Known is tested first because StillHolds reads through the kept pointers, which are not to
    // be used once a canvas has left the registry. The list is returned as a copy, so it stays the
    // same while a caller loops and canvases come or go.
    if (order.Known && order.StillHolds()) return order.Canvases;
    const std::vector<Canvas*>& registry = Registry();
    order.Places.resize(registry.size());
    for (size_t i = 0; i < registry.size(); ++i) order.Places[i] = i;
    // Sorts places rather than pointers, so that StillHolds can settle ties later.
    std::stable_sort(order.Places.begin(), order.Places.end(), [&](size_t a, size_t b) {
        return registry[a]->SortingOrder < registry[b]->SortingOrder;
    });
    order.Canvases.resize(registry.size());
    for (size_t i = 0; i < registry.size(); ++i) order.Canvases[i] = registry[order.Places[i]];
    order.Known = true;
    return order.Canvases;
}

RectTransform* Canvas::GetRectTransform() const { return AsRect(GetTransform()); }

float Canvas::ScaleFactor() const {
    const Transform* t = GetTransform();
    // SetScaleFactor writes x and y alike, so x is enough.
    return t ? t->LocalScale().x : 1.0f;
}

void Canvas::SetScaleFactor(float scale) {
    // The scale is a divisor in UpdateRootRect, so zero and negative values are ignored and the
    // old one stays.
    if (scale <= 0) return;
    GetTransform()->SetLocalScale({scale, scale, 1});
    UpdateRootRect();
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const float scale = ScaleFactor();
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units but the position below is in screen pixels. A 1080x1920 screen
    // at scale 2 gives a 540x960 rect with its centre pivot at (540, 960).
    rt->SetRootSize(Screen::Size() / scale);
    rt->SetAnchoredPosition(Screen::Size() / 2);
}

void Canvas::Awake() {
    // Added before the fit, since UpdateRootRect does nothing without a rect.
    if (!GetRectTransform()) GetGameObject()->AddComponent<RectTransform>();
    UpdateRootRect();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    // StillHolds compares only the canvases already kept, so it would not notice a new one.
    KeptOrder().Known = false;
    UISystem::EnsureInstalled();
    if (Scene* s = GetScene()) s->MarkChanged();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    // Otherwise All could go on returning this canvas after it was disabled.
    KeptOrder().Known = false;
    if (Scene* s = GetScene()) s->MarkChanged();
}

void CanvasGroup::SetAlpha(float a) {
    // Clamped before comparing, so setting 1.5 on a group already at 1 marks nothing.
    a = Clamp01(a);
    if (a == _alpha) return;
    _alpha = a;
    // Raycasts go through a group whatever its alpha (BlocksRaycasts decides).
    if (Scene* s = GetScene()) s->MarkLooksChanged();
}

std::vector<CanvasGroup*>& CanvasGroup::Existing() {
    static std::vector<CanvasGroup*> groups;
    return groups;
}

CanvasGroup::CanvasGroup() { Existing().push_back(this); }
CanvasGroup::~CanvasGroup() { std::erase(Existing(), this); }

bool CanvasGroup::HoldsGroup(const GameObject* go) {
    for (const CanvasGroup* g : Existing()) {
        if (g->GetGameObject() == go) return true;
    }
    return false;
}

namespace {
// An object counts as its own ancestor here, so a group also applies to the object that holds it.
bool IsSelfOrAncestor(const GameObject* holder, const GameObject* object) {
    for (const GameObject* go = object; go; go = go->GetParent()) {
        if (go == holder) return true;
    }
    return false;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    // Multiplied from the object up, in the same order as always (float products depend on it).
    float alpha = 1;
    if (Existing().empty()) return alpha;
    for (const GameObject* go = object; go; go = go->GetParent()) {
        if (!HoldsGroup(go)) continue;
        for (auto* g : go->GetComponents<CanvasGroup>()) {
            // With 0.5 on the object and 0.5 on its parent the result is 0.25; a disabled group
            // leaves the product alone.
            if (g->IsEnabled()) alpha *= g->_alpha;
        }
    }
    return alpha;
}

// Goes through the groups instead of up the tree. A group nearer the object cannot allow again
// what one above it refuses.
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const CanvasGroup* g : Existing()) {
        if (g->IsEnabled() && !g->Interactable && IsSelfOrAncestor(g->GetGameObject(), object))
            return false;
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    for (const CanvasGroup* g : Existing()) {
        if (g->IsEnabled() && !g->BlocksRaycasts && IsSelfOrAncestor(g->GetGameObject(), object))
            return false;
    }
    return true;
}

std::vector<RectMask2D*>& RectMask2D::Existing() {
    static std::vector<RectMask2D*> masks;
    return masks;
}

RectMask2D::RectMask2D() { Existing().push_back(this); }
RectMask2D::~RectMask2D() { std::erase(Existing(), this); }

// Writes clip only when it returns true; otherwise the caller's value is untouched.
bool RectMask2D::ClipRectFor(const GameObject* object, Rect& clip) {
    bool any = false;
    if (Existing().empty()) return false;
    for (const GameObject* go = object; go; go = go->GetParent()) {
        const bool holdsMask =
            std::any_of(Existing().begin(), Existing().end(),
                        [go](const RectMask2D* m) { return m->GetGameObject() == go; });
        if (!holdsMask) continue;
        auto* mask = go->GetComponent<RectMask2D>();
        if (!mask || !mask->IsEnabled()) continue;
        auto* rt = AsRect(go->GetTransform());
        if (!rt) continue;
        const Rect r = rt->WorldRect();
        if (!any) {
            clip = r;
            any = true;
        } else {
            const float x0 = std::max(clip.xMin(), r.xMin()), y0 = std::max(clip.yMin(), r.yMin());
            const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
            // Rects that do not meet give an empty clip, not a negative size: x ranges 0 to 10 and
            // 20 to 30 give x0 = 20, x1 = 10 and width 0. The result is still true, so the object
            // counts as clipped.
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    return any;
}

}  // namespace engine
