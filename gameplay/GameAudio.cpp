#include "gameplay/GameAudio.h"

namespace game_audio {

// Until the audio module is part of the engine there is nothing to play on.
void PlayOnce(engine::AudioSource*, const std::shared_ptr<engine::AudioClip>&, float) {}
void SetMuted(engine::AudioSource*, bool) {}

}  // namespace game_audio
