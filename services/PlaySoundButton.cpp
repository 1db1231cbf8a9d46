/*
 * Turns a button click into a SoundManager::Play request; if the object has no Button at Awake,
 * nothing is connected.
 */
#include "services/PlaySoundButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/SoundManager.h"

namespace UITemplate {

void PlaySoundButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        _click = button->OnClick.Connect(this, &PlaySoundButton::OnClick);
    }
}

void PlaySoundButton::OnClick() { SoundManager::Play(_soundType, _volume); }

}  // namespace UITemplate
