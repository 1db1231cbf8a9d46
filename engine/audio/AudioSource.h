#pragma once
// A component that plays sounds: one clip of its own (Play, looping or not) and any number of
// one-shots on top. A muted source still takes every request and counts it, but is not heard.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;

    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    // Linear gain in [0, 1]; applies at once to what is playing.
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);
    bool IsMuted() const { return _muted; }
    void SetMute(bool muted);
    bool IsLooping() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Play the clip each time the source is activated.
    bool PlaysOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }

    // Plays the source's clip from its start (stopping it if it played).
    void Play();
    void Stop();
    // The clip started by Play has not reached its end (measured on the frame clock), or loops.
    bool IsPlaying() const;
    // Plays `clip` once at the source's volume times `volumeScale`, over whatever plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    // Play and PlayOneShot requests received, heard or not.
    int PlayRequests() const { return _requests; }

    // Plays the clip when asked to play on activation.
    void OnEnable() override;
    // Stops every sound of this source.
    void OnDisable() override;
    // Holds the sounds while the app is in the background.
    void OnApplicationPause(bool paused) override;

private:
    float Heard() const { return _muted ? 0.0f : _volume; }
    void Report(const AudioClip& clip, float volume, bool oneShot) const;
    void Forget();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _muted = false;
    bool _loop = false;
    bool _playOnAwake = true;
    int _requests = 0;

    bool _playing = false;
    double _startedAt = 0;
    float _playingLength = 0;
    AudioHandle _main;
    struct OneShot {
        AudioHandle handle;
        float scale;
    };
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
