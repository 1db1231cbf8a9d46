#pragma once
// What the engine needs from a platform: a clock, events, presenting a frame, frame pacing.
// The SDL back end opens a window; the headless one runs with a fixed step and no display.

#include <limits>
#include <string>

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;

    // Called once by the engine before the first frame.
    virtual void Attach(Engine& engine) { _engine = &engine; }
    // Seconds of real time since the back end started.
    virtual double RealTime() = 0;
    // Real seconds the coming frame covers.
    virtual double NextFrameDelta() = 0;
    // A frame covering `seconds` was asked for by name (Engine::RunFrame(seconds)): a clock that
    // moves only with frames moves on by that much; a wall clock has moved by itself.
    virtual void AdvanceClock(double seconds) { (void)seconds; }
    // Reads pending window and input events into the engine (quit, background, pointer, keys).
    virtual void PollEvents() {}
    // Shows the drawn frame, if there is anything to show.
    virtual void Present() {}
    // Sleeps or blocks until the next frame is due (or, in the background, until an event),
    // but not past `latest` on the RealTime() clock.
    virtual void WaitForNextFrame(double latest = std::numeric_limits<double>::infinity()) {
        (void)latest;
    }
    virtual bool IsHeadless() const = 0;
    // Writes the frame on screen to a PNG at `path`. The write may finish after the call returns
    // (a window writes the next frame it shows); false when it cannot be started. Without a
    // window the back end draws the scene in software and writes it at once.
    virtual bool CaptureScreen(const std::string& path) = 0;
    virtual std::string Name() const = 0;

protected:
    Engine* _engine = nullptr;
};

}  // namespace engine
