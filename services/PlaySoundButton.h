#pragma once
// Makes the button on the same object ask for a sound whenever it is clicked.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "services/SoundType.h"

namespace UITemplate {

class PlaySoundButton : public engine::Component {
public:
    explicit PlaySoundButton(SoundType soundType = SoundType::Button, float volume = 0.7f)
        : _soundType(soundType), _volume(volume) {}

    // Listens to the button on its own object, for as long as this component lives.
    void Awake() override;
    void OnClick();

    SoundType GetSoundType() const { return _soundType; }
    float GetVolume() const { return _volume; }

private:
    SoundType _soundType;
    float _volume;
    engine::Connection _click;
};

}  // namespace UITemplate
