/*
 * Keeps a switch's tints and state pictures in step with its toggle, repainting once on enable and
 * again at each change until it is disabled.
 */
#include "screens/MyToggle.h"

#include "engine/core/GameObject.h"

namespace UITemplate {

void MyToggle::OnEnable() {
    if (_toggle)
        _subscriptions += _toggle->OnValueChanged.Connect([this](bool) { OnValueChanged(); });
    OnValueChanged();
}

void MyToggle::OnDisable() { _subscriptions.Clear(); }

void MyToggle::OnValueChanged() {
    // A missing toggle counts as off, so the off tint and off picture are shown.
    const bool on = _toggle && _toggle->IsOn();
    const engine::Color tint = on ? _activeColor : _disableColor;
    if (_iconText) _iconText->SetColor(tint);
    if (_iconImage) _iconImage->SetColor(tint);
    ShowPicture(_activeStateImage, on);
    ShowPicture(_disableStateImage, !on);
}

void MyToggle::ShowPicture(const engine::Ref<engine::Image>& picture, bool shown) {
    if (!picture) return;
    picture->SetEnabled(shown);
    // What is drawn on the picture (its knob) comes and goes with it.
    engine::GameObject* go = picture->GetGameObject();
    // Only direct children are switched; the picture's own object stays active.
    for (size_t i = 0; i < go->ChildCount(); ++i) go->GetChild(i)->SetActive(shown);
}

}  // namespace UITemplate
