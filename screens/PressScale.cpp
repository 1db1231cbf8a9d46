/*
 * The _pressed flag ties the handlers together: it is set when a press is accepted, and the scale
 * is restored only while it is set.
 */
#include "screens/PressScale.h"

#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

namespace UITemplate {

void PressScale::OnPointerDown(engine::PointerEventData&) {
    auto* selectable = GetComponent<engine::Selectable>();
    if (selectable && !selectable->IsInteractable()) return;
    _pressed = true;
    SetScale(PressedScale);
}

void PressScale::OnPointerUp(engine::PointerEventData&) {
    if (!_pressed) return;
    _pressed = false;
    // Goes back to 1, not to a remembered scale.
    SetScale(1);
}

void PressScale::OnDisable() {
    if (_pressed) SetScale(1);
    _pressed = false;
}

void PressScale::SetScale(float scale) {
    const engine::Vector3 s = GetTransform()->LocalScale();
    GetTransform()->SetLocalScale({scale, scale, s.z});
}

}  // namespace UITemplate
