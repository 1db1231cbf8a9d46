/*
 * Funnels clicks, submits and direct sets through Set, which ignores an unchanged value and
 * updates the graphic before raising the event, so listeners find both already in the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    ShowGraphic();
}

void Toggle::Set(bool on, Notify notify) {
    if (_isOn == on) return;
    _isOn = on;
    ShowGraphic();
    if (notify == Notify::Yes) OnValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::Flip() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) { Flip(); }
void Toggle::OnSubmit(BaseEventData&) { Flip(); }

// Catches up a graphic whose enabled state was changed elsewhere.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

}  // namespace engine
