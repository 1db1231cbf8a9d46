/*
 * Plays one legacy clip at a time on its object. Both Play overloads look up a clip and hand it to
 * Start, which restarts the single playback state and marks the component as playing. Advance then
 * steps that playback by the frame's delta time, fires the events it collected and drops the
 * playing flag once the clip has ended. Editing the named list leaves the playing state untouched.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animation::Animation() = default;

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error("Animation on ", DebugName(), ": no clip given for '", name, "'");
        return;
    }
    for (Named& n : _clips) {
        if (n.name == name) {
            n.clip = std::move(clip);
            return;
        }
    }
    _clips.push_back({std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_clips, [&](const Named& n) { return n.name == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const Named& n : _clips) {
        if (n.name == name) return n.clip;
    }
    return nullptr;
}

bool Animation::Play() {
    if (!_defaultClip) {
        Log::Error("Animation on ", DebugName(), ": no default clip to play");
        return false;
    }
    return Start(_defaultClip, _defaultClip->Name());
}

bool Animation::Play(std::string_view name) {
    auto clip = GetClip(name);
    if (!clip) {
        Log::Error("Animation on ", DebugName(), ": no clip named '", name, "'");
        return false;
    }
    return Start(clip, name);
}

// The legacy check comes before any state changes, so a refused clip leaves the current one
// playing.
bool Animation::Start(const std::shared_ptr<AnimationClip>& clip, std::string_view name) {
    if (!clip->IsLegacy()) {
        Log::Error("Animation on ", DebugName(), ": clip '", name,
                   "' is not a legacy clip and cannot be played here");
        return false;
    }
    _playback.Start(clip);
    _playingName = std::string(name);
    _playing = true;
    BumpGeneration();
    return true;
}

void Animation::Stop() {
    _playing = false;
    _playingName.clear();
    BumpGeneration();
}

void Animation::OnPlayerEnable() {
    if (_playAutomatically && _defaultClip) Play();
}

void Animation::Advance() {
    if (!_playing) return;
    _events.clear();
    _playback.Step(Time::DeltaTime(), GetGameObject(), Bindings(), _events);
    // Read before the events fire, so that it describes the clip just stepped and not one an event
    // may start.
    const bool ended = _playback.Ended();
    if (!_events.empty()) {
        // Moved to a local because an event can re-enter this component while the list is being
        // walked.
        const std::vector<std::string> events = std::move(_events);
        // False when an event started another clip or switched this component off.
        if (!FireEvents(events, _playingName)) return;
    }
    if (ended) _playing = false;
}

}  // namespace engine
