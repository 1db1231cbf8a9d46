#pragma once
// The time of one clip playing on an object: each step moves the time on, writes the clip's
// pose when it changed, and lists the animation events the step crossed.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBindings.h"

namespace engine {

class GameObject;

class ClipPlayback {
public:
    // Starts `clip` (may be null: time passes, nothing is written) at time 0. The first step
    // includes time 0, so events at 0 fire then.
    void Start(std::shared_ptr<AnimationClip> clip);
    void Clear() { Start(nullptr); }

    const std::shared_ptr<AnimationClip>& Clip() const { return _clip; }
    // Seconds of clip time since the start; keeps growing after a non-looping clip has ended.
    double Time() const { return _time; }
    void SetTime(double seconds);
    // The clip's length, at least one frame; one second when there is no clip.
    double Length() const;
    bool Looping() const { return _clip && _clip->IsLooping(); }
    // A non-looping clip whose time has reached its end.
    bool Ended() const { return !Looping() && _time >= Length(); }

    // Moves time on by `seconds` (negative counts as 0), writes the pose on `target` when it
    // changed, and appends the operations of the events crossed to `events`, in order.
    void Step(double seconds, GameObject* target, ClipBindings& bindings,
              std::vector<std::string>& events);
    // Whether a step can do nothing but move time on: there is no clip, or a non-looping clip
    // has ended with its last pose written (its curves unchanged since) and its events fired.
    bool HoldsStill() const {
        return _stepped &&
               (!_clip || (!_clip->IsLooping() && _time >= Length() && _sampledAt == Length() &&
                           _sampledWith && _sampledWith->curves.get() == _clip->CurvesId()));
    }
    // What Step does while HoldsStill.
    void StepStill(double seconds) { _time += std::max(0.0, seconds); }

private:
    double PoseTime(double time) const;
    void CollectEvents(double from, double to, bool includeFrom,
                       std::vector<std::string>& events) const;

    std::shared_ptr<AnimationClip> _clip;
    double _time = 0;
    bool _stepped = false;
    double _sampledAt = -1;
    std::shared_ptr<const BoundCurves> _sampledWith;
};

}  // namespace engine
