#pragma once
// Frame time as the game sees it. The frame loop writes it; everything else reads it.

#include <cstdint>
#include <limits>

namespace engine {

namespace detail {
struct TimeState {
    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
    float FixedDeltaTime = 0.02f;
    double GameTime = 0;
    double UnscaledTime = 0;
    double Realtime = 0;
    uint64_t FrameCount = 0;
    float TimeScale = 1;
    int TargetFrameRate = -1;
    double FrameWanted = std::numeric_limits<double>::infinity();
};
}  // namespace detail

class Time {
public:
    // Game time of this frame in seconds: scaled, clamped to MAX_DELTA, zero while paused.
    static float DeltaTime() { return _state.DeltaTime; }
    static float UnscaledDeltaTime() { return _state.UnscaledDeltaTime; }
    static float FixedDeltaTime() { return _state.FixedDeltaTime; }
    // Game seconds since start (sum of DeltaTime).
    static double GameTime() { return _state.GameTime; }
    static double UnscaledTime() { return _state.UnscaledTime; }
    // Real seconds since the engine started, read from the back end's clock.
    static double RealtimeSinceStartup() { return _state.Realtime; }
    static uint64_t FrameCount() { return _state.FrameCount; }
    static float TimeScale() { return _state.TimeScale; }
    static void SetTimeScale(float scale) { _state.TimeScale = scale < 0 ? 0 : scale; }
    static int TargetFrameRate() { return _state.TargetFrameRate; }
    // -1 means as fast as the display allows.
    static void SetTargetFrameRate(int fps) { _state.TargetFrameRate = fps; }

    // Asks the frame loop for another frame within `seconds` of real time, for what changes
    // with time alone (a countdown's next whole second). The earliest ask of a frame holds;
    // the loop forgets them when the next frame begins.
    static void RequestFrameWithin(double seconds) {
        if (seconds < _state.FrameWanted) _state.FrameWanted = seconds < 0 ? 0 : seconds;
    }
    // Real seconds until a frame was asked for; infinity when nothing asked.
    static double FrameWantedWithin() { return _state.FrameWanted; }

    static constexpr float MAX_DELTA = 1.0f / 3.0f;
    static constexpr float FIXED_DELTA = 0.02f;

    // Frame loop only.
    static void BeginFrame(double unscaledDelta, double realtimeNow);
    static void SetRealtime(double now) { _state.Realtime = now; }
    static void Reset();

private:
    static inline detail::TimeState _state{};
};

}  // namespace engine
