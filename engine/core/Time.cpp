/*
 * Advances the shared clocks by one frame, or resets them to their defaults.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledDelta, double realtimeNow) {
    const double clamped = std::clamp(unscaledDelta, 0.0, static_cast<double>(MAX_DELTA));
    _state.UnscaledDeltaTime = static_cast<float>(unscaledDelta < 0 ? 0 : unscaledDelta);
    // Clamped before scaling: a 0.5 s frame at scale 2 adds about 0.67 s of game time, but 0.5 s
    // unscaled.
    _state.DeltaTime = static_cast<float>(clamped * _state.TimeScale);
    _state.GameTime += _state.DeltaTime;
    _state.UnscaledTime += _state.UnscaledDeltaTime;
    _state.Realtime = realtimeNow;
    ++_state.FrameCount;
    _state.FrameWanted = std::numeric_limits<double>::infinity();
}

void Time::Reset() { _state = detail::TimeState{}; }

}  // namespace engine
