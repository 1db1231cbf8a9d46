/*
 * Draws from the toggle's own state rather than the event's argument, so one method serves both
 * the first drawing on enable and later changes.
 */
#include "screens/MyToggle.h"

namespace UITemplate {

void MyToggle::OnEnable() {
    if (_toggle)
        _subscriptions += _toggle->OnValueChanged.Connect([this](bool) { OnValueChanged(); });
    OnValueChanged();
}

void MyToggle::OnDisable() { _subscriptions.Clear(); }

void MyToggle::OnValueChanged() {
    // A missing toggle is drawn as off.
    const bool on = _toggle && _toggle->IsOn();
    const engine::Color tint = on ? _activeColor : _disableColor;
    if (_iconText) _iconText->SetColor(tint);
    if (_iconImage) _iconImage->SetColor(tint);
    if (_activeStateImage) _activeStateImage->SetEnabled(on);
    if (_disableStateImage) _disableStateImage->SetEnabled(!on);
}

}  // namespace UITemplate
