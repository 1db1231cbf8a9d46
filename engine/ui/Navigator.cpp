/*
 * Chooses the control that keyboard movement selects next, working from the controls' world rects
 * and keeping no state between calls. Candidates filters the registered controls through
 * IsCandidate; the list is then handed to InDirection or InReadingOrder, which don't test
 * candidacy again. Rects are read afresh in each step, so a list reflects only the moment it was
 * gathered.
 */
#include "engine/ui/Navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// A control without a rect transform gets an empty rect, which IsCandidate turns down for its
// size.
Rect ScreenRect(const Selectable* s) {
    const RectTransform* rt = s->GetRectTransform();
    return rt ? rt->WorldRect() : Rect{};
}

}  // namespace

bool Navigator::IsCandidate(const Scene& scene, const Selectable* s) {
    if (!s || s->GetScene() != &scene || !s->IsActiveAndEnabled() || !s->IsInteractable() ||
        !s->Navigable())
        return false;
    // Needed ahead of the list fallback below, which tests only whether the list can be hit and
    // would let a row under such a group through.
    if (!CanvasGroup::AllowsRaycasts(s->GetGameObject())) return false;
    const Rect r = ScreenRect(s);
    if (r.width <= 0 || r.height <= 0) return false;
    const Graphic* hit = GraphicRaycaster::Raycast(scene, r.center());
    // A hit on a child graphic, such as a label drawn over a button, counts for the control.
    if (hit && hit->GetTransform()->IsChildOf(s->GetTransform())) return true;
    // A row scrolled out of its list still counts while the list itself can be reached:
    // selecting it scrolls it into view.
    if (const ScrollRect* list = ListHolding(s)) {
        const RectTransform* view = list->Viewport();
        const Graphic* listHit = GraphicRaycaster::Raycast(scene, view->WorldRect().center());
        return listHit && listHit->GetTransform()->IsChildOf(list->GetTransform());
    }
    return false;
}

ScrollRect* Navigator::ListHolding(const Selectable* s) {
    // The climb starts at the parent and the innermost match wins. Requiring the control to be
    // under the content leaves out parts such as a scrollbar beside it, though an outer list may
    // still hold them.
    for (GameObject* go = s->GetGameObject()->GetParent(); go; go = go->GetParent()) {
        auto* list = go->GetComponent<ScrollRect>();
        if (list && list->IsActiveAndEnabled() && list->Content() &&
            s->GetTransform()->IsChildOf(list->Content())) {
            return list;
        }
    }
    return nullptr;
}

std::vector<Selectable*> Navigator::Candidates(const Scene& scene) {
    std::vector<Selectable*> out;
    for (Selectable* s : Selectable::All()) {
        if (IsCandidate(scene, s)) out.push_back(s);
    }
    return out;
}

Selectable* Navigator::InDirection(const Selectable* from, MoveDirection direction,
                                   const std::vector<Selectable*>& candidates) {
    Vector2 d;
    switch (direction) {
        case MoveDirection::Left: d = {-1, 0}; break;
        case MoveDirection::Right: d = {1, 0}; break;
        case MoveDirection::Up: d = {0, 1}; break;
        case MoveDirection::Down: d = {0, -1}; break;
        case MoveDirection::None: return nullptr;
    }
    const Rect fromRect = ScreenRect(from);
    const Vector2 origin = fromRect.center();
    const bool horizontal = d.y == 0;
    // Controls in the same row (or column) band come first, nearest first; with none there,
    // the nearest within 45 degrees ahead, sideways distance counting double.
    Selectable* best = nullptr;
    bool bestInBand = false;
    float bestScore = 0;
    for (Selectable* c : candidates) {
        if (c == from) continue;
        const Rect r = ScreenRect(c);
        const Vector2 v = r.center() - origin;
        // Splits the offset into distance ahead and distance sideways: moving Right with v = (40,
        // -30) gives along 40 and across 30.
        const float along = v.x * d.x + v.y * d.y;
        const float across = std::fabs(v.x * d.y - v.y * d.x);
        if (along < 1) continue;
        const bool inBand = horizontal ? (r.yMin() < fromRect.yMax() && r.yMax() > fromRect.yMin())
                                       : (r.xMin() < fromRect.xMax() && r.xMax() > fromRect.xMin());
        // Outside the band, (40, -30) passes and scores 40 + 2 * 30 = 100, while (30, -40) is
        // dropped because 40 >= 30.
        if (!inBand && across >= along) continue;
        const float score = inBand ? along + across * 0.01f : along + 2 * across;
        // A control in the band replaces one outside it whatever their scores; on equal scores the
        // earlier candidate stays.
        if (!best || (inBand && !bestInBand) || (inBand == bestInBand && score < bestScore)) {
            best = c;
            bestInBand = inBand;
            bestScore = score;
        }
    }
    return best;
}

Selectable* Navigator::InReadingOrder(const Selectable* from, bool forward,
                                      std::vector<Selectable*> candidates) {
    if (candidates.empty()) return nullptr;
    // Rows first (top to bottom, centres within half a control's height count as one row),
    // then left to right within a row.
    std::sort(candidates.begin(), candidates.end(), [](Selectable* a, Selectable* b) {
        return ScreenRect(a).center().y > ScreenRect(b).center().y;
    });
    std::vector<std::vector<Selectable*>> rows;
    float rowY = 0, tolerance = 0;
    for (Selectable* s : candidates) {
        const Rect r = ScreenRect(s);
        // Each row is measured from its first, highest control. With centre 100 and height 40, a
        // centre at 85 joins the row, but 75 starts a new one.
        if (rows.empty() || rowY - r.center().y > tolerance) {
            rows.push_back({});
            rowY = r.center().y;
            tolerance = r.height / 2;
        }
        rows.back().push_back(s);
    }
    std::vector<Selectable*> order;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(), [](Selectable* a, Selectable* b) {
            return ScreenRect(a).center().x < ScreenRect(b).center().x;
        });
        order.insert(order.end(), row.begin(), row.end());
    }
    const auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) return forward ? order.front() : order.back();
    const size_t i = static_cast<size_t>(it - order.begin());
    const size_t n = order.size();
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: going back
    // from 0 of 4 gives 3. A sole candidate returns itself.
    return order[forward ? (i + 1) % n : (i + n - 1) % n];
}

}  // namespace engine
