#pragma once
// The sound hub: components ask for sounds here, and whoever owns the audio sources listens to
// the hub's events and plays them. The hub holds no state of its own.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/SoundType.h"

namespace UITemplate {

class SoundManager : public engine::Component {
public:
    // Raised by the operations below; everyone may listen.
    static inline engine::OwnedEvent<SoundManager, bool> OnMuteAction;
    // sound, volume, loop
    static inline engine::OwnedEvent<SoundManager, SoundType, float, bool> OnPlaySoundAction;
    static inline engine::OwnedEvent<SoundManager, SoundType> OnStopSoundAction;
    static inline engine::OwnedEvent<SoundManager, MusicType, float> OnPlayMusicAction;
    static inline engine::OwnedEvent<SoundManager, float> OnSetMusicVolumeAction;
    static inline engine::OwnedEvent<SoundManager, float> OnSetSoundVolumeAction;

    static void SetMute(bool mute) { OnMuteAction.Raise(mute); }
    // There is no fade: `runTime` is accepted and ignored.
    static void SetMusicVolume(float volume, float /*runTime*/) { SetMusicVolume(volume); }
    static void SetMusicVolume(float volume) { OnSetMusicVolumeAction.Raise(volume); }
    static void SetSoundVolume(float volume) { OnSetSoundVolumeAction.Raise(volume); }
    static void PlayMusic(MusicType music, float volume = 1.0f) {
        OnPlayMusicAction.Raise(music, volume);
    }
    static void Play(SoundType sound, float volume = 1.0f) {
        OnPlaySoundAction.Raise(sound, volume, false);
    }
    static void PlaySoundLooping(SoundType sound, float volume = 1.0f) {
        OnPlaySoundAction.Raise(sound, volume, true);
    }
    static void StopSoundLooping(SoundType sound) { OnStopSoundAction.Raise(sound); }
};

}  // namespace UITemplate
