/*
 * Holds a value inside a range and shows it by moving the anchors of the fill and handle rects. A
 * pointer position becomes a fraction of the track and a key press becomes a step; both end in
 * Set, which clamps, compares, updates the rects and then notifies. Changes of range or rounding
 * send the current value through Set again, so it is corrected and reported if it no longer fits.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    _min = min;
    _max = max;
    Set(_value, Notify::Yes);
    // Set returns early when the value still fits, yet its place may have changed: 5 is halfway in
    // 0 to 10 but a quarter of the way in 0 to 20.
    UpdateRects();
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, Notify::Yes);
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateRects();
}

float Slider::Clamp(float v) const {
    v = std::clamp(v, _min, _max);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, Notify notify) {
    v = Clamp(v);
    // Stops a listener that sets the same value again from causing endless notifications.
    if (v == _value) return;
    _value = v;
    UpdateRects();
    if (notify == Notify::Yes) OnValueChanged.Raise(v);
}

// An empty range reads as 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return _max == _min ? 0 : (_value - _min) / (_max - _min); }

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * Clamp01(t)); }

void Slider::SetFillRect(RectTransform* r) {
    _fill = r;
    UpdateRects();
}

void Slider::SetHandleRect(RectTransform* r) {
    _handle = r;
    UpdateRects();
}

void Slider::UpdateRects() {
    const float t = NormalizedValue();
    const bool h = IsHorizontal();
    auto along = [h](Vector2& v, float value) { (h ? v.x : v.y) = value; };
    // Only the anchors along the slider move; across it the rects keep their own layout.
    if (RectTransform* fill = _fill.Get()) {
        Vector2 aMin = fill->AnchorMin(), aMax = fill->AnchorMax();
        // At t = 0.3 the fill spans the anchors 0 to 0.3, or 0.7 to 1 when reversed.
        along(aMin, IsReversed() ? 1 - t : 0);
        along(aMax, IsReversed() ? 1 : t);
        fill->SetAnchors(aMin, aMax);
        Vector2 delta = fill->SizeDelta(), position = fill->AnchoredPosition();
        // Clears size and offset along the slider, so that the anchors alone decide the fill's
        // extent there.
        along(delta, 0);
        along(position, 0);
        fill->SetSizeDelta(delta);
        fill->SetAnchoredPosition(position);
    }
    if (RectTransform* handle = _handle.Get()) {
        Vector2 aMin = handle->AnchorMin(), aMax = handle->AnchorMax();
        const float at = IsReversed() ? 1 - t : t;
        along(aMin, at);
        along(aMax, at);
        handle->SetAnchors(aMin, aMax);
        Vector2 position = handle->AnchoredPosition();
        along(position, 0);
        handle->SetAnchoredPosition(position);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the handle's (or the fill's) parent; without either, the slider itself.
    RectTransform* track = GetRectTransform();
    if (RectTransform* h = _handle.Get()) {
        if (auto* p = AsRect(h->GetParent())) track = p;
    } else if (RectTransform* f = _fill.Get()) {
        if (auto* p = AsRect(f->GetParent())) track = p;
    }
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(screen, local)) return;
    const Rect r = track->GetRect();
    // On a track that starts at -100 and is 200 wide, a pointer at 50 gives 0.75, or 0.25 when
    // reversed. Positions beyond the ends are clamped by SetNormalizedValue, and a track without
    // length gives 0 before any reversal.
    const float t = IsHorizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                                   : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    SetNormalizedValue(IsReversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.Position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

bool Slider::OnMove(AxisEventData& e) {
    if (!IsInteractable()) return false;
    const bool horizontalKey =
        e.Direction == MoveDirection::Left || e.Direction == MoveDirection::Right;
    if (horizontalKey != IsHorizontal()) return false;
    const bool increase = e.Direction == MoveDirection::Right || e.Direction == MoveDirection::Up;
    const float step = _wholeNumbers ? 1.0f : (_max - _min) / 10;
    // Reversal flips the keys: with RightToLeft, Left is not an increase but the slider is
    // reversed, so the sign is positive and the handle follows the arrow.
    const float sign = (increase != IsReversed()) ? 1.0f : -1.0f;
    SetValue(_value + sign * step);
    // Along its own axis the slider keeps the keys, even at either end.
    return true;
}

}  // namespace engine
