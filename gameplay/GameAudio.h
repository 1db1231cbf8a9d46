#pragma once
// Plays the controller's clips on its audio sources and mutes them.

#include <memory>

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game_audio {

// Plays `clip` once on `source` at `volume`; nothing when either is missing.
void PlayOnce(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
              float volume);
void SetMuted(engine::AudioSource* source, bool muted);

}  // namespace game_audio
