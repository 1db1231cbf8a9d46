/*
 * Advances a clip's clock and turns each step into property writes and a list of event operations.
 * Step adds to the unwrapped time, folds it into the clip's range with PoseTime, and looks up
 * bindings and writes only when the pose or the curve set differs from what was last written.
 * CollectEvents then works on the unwrapped span, so it can tell how many loops the step passed.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Motion.h"

namespace engine {
namespace {
// A looping clip much shorter than a frame would otherwise fire its events without end.
constexpr int MAX_LOOPS_PER_STEP = 64;

// Whether the property moves something: its place, size or turn.
bool Moves(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
        case AnimatedProperty::LocalEulerZ: return true;
        default: return false;
    }
}

}  // namespace

void ClipPlayback::Start(std::shared_ptr<AnimationClip> clip) {
    _clip = std::move(clip);
    _time = 0;
    _stepped = false;
    _sampledAt = -1;
    _sampledWith = nullptr;
}

// Seeking to 0 lets the next step include events at 0, as after Start. Seeking to 2 makes that
// step begin just after 2, so an event at exactly 2 does not fire.
void ClipPlayback::SetTime(double seconds) {
    _time = std::max(0.0, seconds);
    _stepped = _time > 0;
}

double ClipPlayback::Length() const {
    if (!_clip) return 1.0;
    return std::max<double>(_clip->Length(), 1.0 / _clip->FrameRate());
}

// At time 2.5 a one-second clip is posed at 0.5 when looping and at 1 when not.
double ClipPlayback::PoseTime(double time) const {
    const double length = Length();
    if (Looping()) return std::fmod(time, length);
    return std::min(time, length);
}

void ClipPlayback::Step(double seconds, GameObject* target, ClipBindings& bindings,
                        std::vector<std::string>& events) {
    const double from = _time;
    const bool first = !_stepped;
    _stepped = true;
    _time += std::max(0.0, seconds);
    // Time has already moved on here, so without a target the events in this span are passed over,
    // not kept for later.
    if (!_clip || !target) return;

    const double pose = PoseTime(_time);
    // Comparing the curve set as well gets changed curves written even while the pose time stands
    // still.
    const bool samePose =
        pose == _sampledAt && _sampledWith && _sampledWith->curves.get() == _clip->CurvesId();
    if (!samePose) {
        const std::shared_ptr<const BoundCurves>& found = bindings.For(*_clip, target);
        if (pose != _sampledAt || found != _sampledWith) {
            // Held here: writing a value may run code that changes the clip or the bindings.
            const std::shared_ptr<const BoundCurves> bound = found;
            _sampledAt = pose;
            _sampledWith = bound;
            const float t = static_cast<float>(pose);
            // Less motion: a decoration's position, scale and rotation rest where the clip
            // leaves them (a loop: where it starts); its fades still play.
            const bool still = Motion::Reduced() && _clip->IsDecorative();
            const float rest = Looping() ? 0.0f : static_cast<float>(Length());
            for (const BoundCurves::Entry& e : bound->entries) {
                e.binding.Apply(e.curve->Evaluate(still && Moves(e.binding.Property()) ? rest : t));
            }
        }
    }
    CollectEvents(from, _time, first, events);
}

void ClipPlayback::CollectEvents(double from, double to, bool includeFrom,
                                 std::vector<std::string>& events) const {
    const auto& list = _clip->Events();
    if (list.empty()) return;
    // The span excludes its start after the first step, so an event at 0.5 fires in a step from 0
    // to 0.5 and not again in the next from 0.5 to 1.
    auto crossed = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    const double length = Length();
    if (!Looping()) {
        for (const AnimationEvent& e : list) {
            if (e.time <= length && crossed(e.time)) events.push_back(e.operation);
        }
        return;
    }
    // With length 1, a step from 0.9 to 2.1 visits loops 0, 1 and 2; an event at 0.2 is tested at
    // 0.2, 1.2 and 2.2 and fires once, at 1.2. Loops beyond the cap lose their events.
    const double firstLoop = std::floor(from / length);
    const double lastLoop = std::min(std::floor(to / length), firstLoop + MAX_LOOPS_PER_STEP);
    for (double loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimationEvent& e : list) {
            if (e.time <= length && crossed(loop * length + e.time)) {
                events.push_back(e.operation);
            }
        }
    }
}

}  // namespace engine
