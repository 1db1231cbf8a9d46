/*
 * Turns play requests into sounds on the shared AudioDevice and keeps their handles, so that later
 * volume, mute, pause and stop calls reach them. Play replaces the one main sound, while
 * PlayOneShot adds to a list beside it. Each request with a clip is also reported to the recorder.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::SetVolume(_main, Heard());
    for (const OneShot& s : _oneShots) AudioDevice::SetVolume(s.handle, Heard() * s.scale);
}

void AudioSource::SetMute(bool muted) {
    _muted = muted;
    // The stored volume stays as it was; this pushes the new Heard() to every handle held.
    SetVolume(_volume);
}

void AudioSource::Report(const AudioClip& clip, float volume, bool oneShot) const {
    AudioPlay play;
    play.clip = clip.Name();
    play.volume = volume;
    play.source = GetGameObject() ? GetGameObject()->GetPath() : std::string();
    play.muted = _muted;
    play.loop = !oneShot && _loop;
    play.oneShot = oneShot;
    play.streamed = clip.Streamed();
    AudioDevice::Record(play);
}

void AudioSource::Play() {
    ++_requests;
    // The request is already counted, but nothing is recorded and a sound already playing goes on.
    if (!_clip) return;
    AudioDevice::Stop(_main);
    // Started even when muted, so that unmuting a looping sound (music) brings it back.
    _main = _clip->Streamed() ? AudioDevice::PlayStream(_clip->Music(), Heard(), _loop)
                              : AudioDevice::Play(_clip->Chunk(), Heard(), _loop);
    _playing = true;
    _startedAt = Time::UnscaledTime();
    // Kept apart from the clip, so that a later SetClip does not move this sound's end.
    _playingLength = _clip->Length();
    Report(*_clip, _volume, false);
}

void AudioSource::Stop() {
    AudioDevice::Stop(_main);
    _main = {};
    _playing = false;
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    // Without looping, a 2 s clip started at 10 s plays until 12 s, even with no device.
    return _loop || Time::UnscaledTime() - _startedAt < _playingLength;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot on ", DebugName(), " without a clip");
        return;
    }
    ++_requests;
    Report(*clip, _volume * volumeScale, true);
    // Unlike Play, a muted one-shot is not started, so unmuting cannot bring it back.
    if (_muted) return;
    // Drops finished one-shots, or the list would grow with each request.
    std::erase_if(_oneShots, [](const OneShot& s) { return !AudioDevice::IsActive(s.handle); });
    const AudioHandle handle = AudioDevice::Play(clip->Chunk(), _volume * volumeScale, false);
    if (handle.channel >= 0) _oneShots.push_back({handle, volumeScale});
}

void AudioSource::Forget() {
    Stop();
    for (const OneShot& s : _oneShots) AudioDevice::Stop(s.handle);
    _oneShots.clear();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Forget(); }

void AudioSource::OnApplicationPause(bool paused) {
    AudioDevice::Pause(_main, paused);
    for (const OneShot& s : _oneShots) AudioDevice::Pause(s.handle, paused);
}

}  // namespace engine
