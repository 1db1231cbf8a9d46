#include "services/PlaySoundButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/SoundManager.h"

namespace UITemplate {

void PlaySoundButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->AddListener(this, &PlaySoundButton::OnClick);
}

void PlaySoundButton::OnDestroy() {
    if (auto* button = GetComponent<engine::Button>())
        button->RemoveListener(this, &PlaySoundButton::OnClick);
}

void PlaySoundButton::OnClick() { SoundManager::Play(_soundType, _volume); }

}  // namespace UITemplate
