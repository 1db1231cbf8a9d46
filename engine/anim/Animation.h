#pragma once
// The legacy animation component: a list of named clips and a default clip, played one at a
// time by name. Only clips marked legacy can be played here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipPlayback.h"

namespace engine {

class Animation : public AnimationPlayer {
public:
    Animation();

    // The default clip, played by Play() and on activation when playing automatically. It is
    // not in the named list unless added with AddClip too.
    const std::shared_ptr<AnimationClip>& GetClip() const { return _defaultClip; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { _defaultClip = std::move(clip); }

    // Adds `clip` under `name`; a clip already under that name is replaced.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(_clips.size()); }

    // Plays the default clip / the named clip from its start, stopping whatever played.
    // False (and one log line) when there is no such clip or it is not a legacy clip.
    bool Play();
    bool Play(std::string_view name);
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const { return _playing && _playingName == name; }
    // Stops; the object keeps the pose it has.
    void Stop();

    bool PlaysAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool on) { _playAutomatically = on; }

    // Seconds of the playing clip since it started.
    double Time() const { return _playback.Time(); }

    void Advance() override;
    bool IsRunning() const override { return _playing; }

protected:
    // Plays the default clip when playing automatically.
    void OnPlayerEnable() override;

private:
    bool Start(const std::shared_ptr<AnimationClip>& clip, std::string_view name);

    struct Named {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    std::vector<Named> _clips;
    std::shared_ptr<AnimationClip> _defaultClip;
    ClipPlayback _playback;
    std::string _playingName;
    bool _playing = false;
    bool _playAutomatically = true;
    std::vector<std::string> _events;
};

}  // namespace engine
