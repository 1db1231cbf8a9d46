/*
 * Moves a content rect by writing its anchored position, then measures in the viewport's local
 * space how far it strays from its limits and corrects it. Drags, wheel steps and calls from code
 * go through SetContentPosition, which holds a locked axis still. OnBeginDrag records a starting
 * point, OnDrag positions the content from that record and builds up a velocity, and LateUpdate
 * turns the velocity into a glide or replaces it with an elastic pull. LateUpdate also compares
 * the position with the one it saw last, so OnValueChanged is raised there, at most once per call.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return AsRect(GetTransform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = Viewport();
    return view ? view->GetRect() : Rect{};
}

// Takes the box around the transformed corners, so rotated or scaled content still gives an
// axis-aligned rect. Without content or viewport the result is a default rect.
Rect ScrollRect::ContentBounds() const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return {};
    const auto corners = content->GetWorldCorners();
    const Matrix4x4 toView = view->WorldToLocalMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        const Vector3 p = toView.MultiplyPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The result is the move to add to the content, so its sign is opposite to the excess. With a view
// from 0 to 100, content from 10 to 210 leaves a gap at the low end and gives -10; content from
// -150 to 50 gives 100 - 50 = 50.
Vector2 ScrollRect::Overshoot(Vector2 extraMove) const {
    const Rect view = ViewBounds();
    Rect content = ContentBounds();
    content.x += extraMove.x;
    content.y += extraMove.y;
    RectTransform* rt = _content.Get();
    const Vector2 pivot = rt ? rt->Pivot() : Vector2{0, 1};
    auto axis = [](float cMin, float cSize, float vMin, float vSize, float pivot) {
        if (cSize <= vSize) {
            // Smaller than the view: it rests where its pivot says (a list pinned to the top).
            const float rest = vMin + (vSize - cSize) * pivot;
            // In a view from 0 to 100, content of size 40 rests at 60 for pivot 1 and at 0 for
            // pivot 0.
            return rest - cMin;
        }
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.0f;
    };
    Vector2 o{axis(content.x, content.width, view.x, view.width, pivot.x),
              axis(content.y, content.height, view.y, view.height, pivot.y)};
    // A locked axis reports no overshoot, so neither clamping nor the elastic pull acts on it.
    if (!Horizontal) o.x = 0;
    if (!Vertical) o.y = 0;
    return o;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    if (!Horizontal) position.x = content->AnchoredPosition().x;
    if (!Vertical) position.y = content->AnchoredPosition().y;
    content->SetAnchoredPosition(position);
}

ScrollRect::Clamping ScrollRect::MovementClamping() const {
    return MovementType == Movement::Unrestricted ? Clamping::None : Clamping::ToLimits;
}

void ScrollRect::MoveContent(Vector2 delta, Clamping clamping) {
    RectTransform* content = _content.Get();
    if (!content) return;
    // Viewport units and the content's parent units agree unless something between them is
    // scaled; the builder keeps the content directly under the viewport.
    Vector2 position = content->AnchoredPosition() + delta;
    SetContentPosition(position);
    if (clamping == Clamping::ToLimits) {
        // Measured after the move has been applied, so a move that went too far is taken back to
        // the edge.
        const Vector2 o = Overshoot();
        SetContentPosition(content->AnchoredPosition() + o);
    }
}

// Maps a distance past the edge to a shorter one that grows ever more slowly and approaches
// viewSize. For a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The
// sign of the overshoot is kept.
float ScrollRect::RubberBand(float overshoot, float viewSize) const {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize *
           (overshoot < 0 ? -1.0f : 1.0f);
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return 0.0f;
        // With a view of 100 at 0 and content of 300 starting at -50, this is 50 / 200 = 0.25.
        return Clamp01((vMin - cMin) / (cSize - vSize));
    };
    return {axis(content.x, content.width, view.x, view.width),
            axis(content.y, content.height, view.y, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vector2 move{};
    // Solves the formula of NormalizedPosition for the content's low edge: 0.25 with a view of 100
    // and content of 300 puts that edge 50 below the view's. An axis on which the content fits
    // gets no move.
    if (bounds.width > view.width)
        move.x = (view.x - Clamp01(p.x) * (bounds.width - view.width)) - bounds.x;
    if (bounds.height > view.height) {
        move.y = (view.y - Clamp01(p.y) * (bounds.height - view.height)) - bounds.y;
    }
    // A glide still running would carry the content away from the position just set.
    _velocity = {};
    MoveContent(move, Clamping::None);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::ScrollToShow(Rect screenRect) {
    RectTransform* view = Viewport();
    if (!view || !_content) return;
    Vector2 a, b;
    if (!view->ScreenPointToLocal({screenRect.xMin(), screenRect.yMin()}, a) ||
        !view->ScreenPointToLocal({screenRect.xMax(), screenRect.yMax()}, b)) {
        return;
    }
    const Rect v = view->GetRect();
    Vector2 move{};
    // When both ends stick out, the yMax edge wins here and the xMin edge below. A row from -130
    // to -90 in a view from -100 to 0 moves by 30.
    if (Vertical) {
        if (b.y > v.yMax()) move.y = v.yMax() - b.y;
        else if (a.y < v.yMin()) move.y = v.yMin() - a.y;
    }
    if (Horizontal) {
        if (a.x < v.xMin()) move.x = v.xMin() - a.x;
        else if (b.x > v.xMax()) move.x = v.xMax() - b.x;
    }
    // A rect already in view leaves a running glide alone.
    if (move == Vector2{}) return;
    _velocity = {};
    MoveContent(move, MovementClamping());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    RectTransform* content = _content.Get();
    if (!view || !content || !IsActiveAndEnabled()) return;
    // Start from where the press was, so the drag threshold does not swallow movement.
    if (!view->ScreenPointToLocal(e.PressPosition, _pointerStart)) return;
    _contentStart = content->AnchoredPosition();
    // Set only once both starting points are recorded, since OnDrag measures from them.
    _dragging = true;
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    RectTransform* content = _content.Get();
    if (!_dragging || !view || !content) return;
    Vector2 local;
    if (!view->ScreenPointToLocal(e.Position, local)) return;
    // Measured from the start of the drag, not from the last event, so the edge corrections below
    // do not add up and the content meets the pointer again when it comes back.
    const Vector2 target = _contentStart + (local - _pointerStart);
    const Vector2 before = content->AnchoredPosition();
    SetContentPosition(target);
    if (MovementType != Movement::Unrestricted) {
        const Vector2 o = Overshoot();
        Vector2 fix = o;
        // The distance past the edge is -o. Content pulled 100 beyond the edge of a view of 100
        // gets -100 + 35.5 = -64.5, which leaves it 35.5 beyond. Clamped movement keeps the full
        // correction.
        if (MovementType == Movement::Elastic) {
            const Rect viewRect = ViewBounds();
            // Past an edge the content follows the pointer less and less.
            fix = {o.x == 0 ? 0 : o.x + RubberBand(-o.x, viewRect.width),
                   o.y == 0 ? 0 : o.y + RubberBand(-o.y, viewRect.height)};
        }
        SetContentPosition(content->AnchoredPosition() + fix);
    }
    const float dt = Time::UnscaledDeltaTime();
    // Averaging with the earlier velocity keeps one jerky event from deciding the glide. A zero
    // time step is skipped because it would be a divisor.
    if (dt > 0) {
        const Vector2 moved = content->AnchoredPosition() - before;
        _velocity = _velocity * 0.5f + (moved / dt) * 0.5f;
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    if (!Inertia) _velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !_content) return;
    Vector2 steps = e.ScrollDelta;
    // A wheel turned away from the player shows what is above: the content moves down.
    Vector2 move{0, -steps.y * ScrollSensitivity};
    // A view that scrolls only sideways also takes the vertical wheel, so an ordinary wheel can
    // move it.
    if (Horizontal && !Vertical)
        move = {steps.y * ScrollSensitivity + steps.x * ScrollSensitivity, 0};
    else if (Horizontal) move.x = steps.x * ScrollSensitivity;
    _velocity = {};
    // Elastic views are clamped here too, so the wheel stops at an edge without stretching past
    // it.
    MoveContent(move, MovementClamping());
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!_dragging && dt > 0) {
        const Vector2 o = Overshoot();
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            const float over = axis == 0 ? o.x : o.y;
            // The pull takes precedence over the glide, so a glide that crosses an elastic edge
            // loses its speed on the next call.
            if (MovementType == Movement::Elastic && over != 0) {
                // Pulled back: most of the way within `Elasticity` seconds.
                const float k = 1 - std::exp(-dt * 3 / std::max(Elasticity, 1e-3f));
                // With Elasticity 0.1 and a frame of 1/60 s, k is 1 - exp(-0.5), about 0.39. After
                // 0.1 s about 95% of the way is covered at any frame rate.
                p += over * k;
                // The last half unit is covered at once; the exponential approach alone would keep
                // moving the content by ever smaller amounts.
                if (std::fabs(over * (1 - k)) < 0.5f) p += over * (1 - k);
                v = 0;
            } else if (Inertia && v != 0) {
                // Raising the rate to dt makes the loss independent of the frame rate: at 0.135, a
                // speed of 1000 is 135 after one second.
                v *= std::pow(DecelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        SetContentPosition(position);
        // A clamped glide is put back and stopped in the same call, while an elastic one keeps its
        // overshoot for the pull.
        if (MovementType == Movement::Clamped) {
            const Vector2 o2 = Overshoot();
            if (o2.x != 0) _velocity.x = 0;
            if (o2.y != 0) _velocity.y = 0;
            SetContentPosition(content->AnchoredPosition() + o2);
        }
    }
    const Vector2 now = content->AnchoredPosition();
    // The first call only records the position, so the initial placement raises nothing. Moves
    // made during a drag are reported here as well.
    if (_hasPrevious && !(now == _previousPosition)) OnValueChanged.Raise(NormalizedPosition());
    _previousPosition = now;
    _hasPrevious = true;
}

}  // namespace engine
