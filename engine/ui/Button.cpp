/*
 * Sends clicks and submits through one check, so neither raises OnClick while the button is
 * inactive, disabled or not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
