/*
 * Null-checked calls onto an audio source, so a source or clip left unassigned in GameController
 * costs a sound, not a crash.
 */
#include "gameplay/GameAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game_audio {

void PlayOnce(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
              float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

void SetMuted(engine::AudioSource* source, bool muted) {
    if (source) source->SetMute(muted);
}

}  // namespace game_audio
