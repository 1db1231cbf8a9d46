/*
 * Pointer, selection and enable events set a few flags, from which one state is derived by fixed
 * priority and shown as a tint on the target graphic. Handlers change their flag first and then
 * call UpdateVisuals, which works the state out afresh, so no stored state can go stale. Enabled
 * controls also sit in one shared list, in enabling order.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

// This is the live list, not a copy: enabling or disabling a control changes it, so a loop that
// may do either must iterate over a copy.
const std::vector<Selectable*>& Selectable::All() { return Registry(); }

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    ++_generation;
    // Otherwise a control switched off in mid-press and on again before the release would come
    // back as Pressed.
    if (!on) _pointerDown = false;
    UpdateVisuals();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The replaced graphic gets no further updates from here, so it would keep the last state's
    // tint.
    if (Graphic* old = _targetGraphic.Get(); old && old != g) old->SetTint(Color::White());
    _targetGraphic = g;
    UpdateVisuals();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    UpdateVisuals();
}

void Selectable::SetTransition(Transition t) {
    _transition = t;
    if (t == Transition::None) {
        if (Graphic* g = _targetGraphic.Get()) g->SetTint(Color::White());
    }
    UpdateVisuals();
}

RectTransform* Selectable::GetRectTransform() const { return AsRect(GetTransform()); }

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: a control that is held, keyboard-selected and hovered shows
    // Pressed, and Disabled beats all three.
    if (!IsInteractable()) return State::Disabled;
    if (_pointerDown) return State::Pressed;
    if (_keyboardSelected) return State::Selected;
    if (_pointerInside) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateVisuals() {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    Color tint = _colors.Normal;
    switch (CurrentState()) {
        case State::Normal: tint = _colors.Normal; break;
        case State::Highlighted: tint = _colors.Highlighted; break;
        case State::Pressed: tint = _colors.Pressed; break;
        case State::Selected: tint = _colors.Selected; break;
        case State::Disabled: tint = _colors.Disabled; break;
    }
    // With a multiplier of 1.5, a channel of 0.5 becomes 0.75 and one of 0.8 stops at 1. Alpha is
    // scaled too.
    const float m = _colors.ColorMultiplier;
    g->SetTint({std::min(tint.r * m, 1.0f), std::min(tint.g * m, 1.0f), std::min(tint.b * m, 1.0f),
                std::min(tint.a * m, 1.0f)});
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    UpdateVisuals();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a press begun before a canvas group blocked the
    // control still ends.
    _pointerDown = false;
    UpdateVisuals();
}

void Selectable::OnSelect(BaseEventData& e) {
    _keyboardSelected = e.FromKeyboard;
    UpdateVisuals();
}

void Selectable::OnDeselect(BaseEventData&) {
    _keyboardSelected = false;
    UpdateVisuals();
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    ++_generation;
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    UpdateVisuals();
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    ++_generation;
    _pointerInside = false;
    _pointerDown = false;
    _keyboardSelected = false;
    UpdateVisuals();
}

}  // namespace engine
