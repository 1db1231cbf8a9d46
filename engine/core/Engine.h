#pragma once
// Owns the scene and the back end and runs the frame loop:
// input → Start → Update → scheduled calls → routines → animation → LateUpdate →
// layout → draw → end-of-frame routines → deferred destruction.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Connection.h"
#include "engine/core/Scene.h"

namespace engine {

// Points of the frame where subsystems plug in their work.
enum class FramePhase { Input, Animation, Layout, Draw, AfterFrame };

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Scene& GetScene() { return _scene; }
    Backend& GetBackend() { return *_backend; }

    // One frame covering the back end's next delta.
    void RunFrame();
    // One frame covering `unscaledDelta` real seconds; the back end's clock moves on with it.
    void RunFrame(double unscaledDelta);
    // Frames until quit is requested (or `maxFrames` have run); returns the exit code.
    int Run(std::optional<uint64_t> maxFrames = std::nullopt);

    // Real seconds the loop may wait for input before the next frame must run: 0 when the last
    // frame changed what is drawn (an animation goes on) or something waits for a frame;
    // otherwise the soonest routine, scheduled call or Time::RequestFrameWithin, at most
    // Time::MAX_DELTA so that game time never loses a clamped frame; infinity when nothing
    // but input can change the screen.
    double SecondsUntilNextFrame() const;

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quitRequested; }
    // What RequestQuit was given (0 until then).
    int ExitCode() const { return _exitCode; }
    // Sends OnApplicationQuit and runs the shutdown hooks (flushing what must be kept).
    void Shutdown();

    // Sent to the background: game time stands still until the app is back.
    void SetBackground(bool background);
    bool InBackground() const { return _background; }

    // Wall-clock seconds since the frame being run began (its input): the frame's cost so far,
    // for a hook in the last phase that times frames.
    double FrameSecondsSoFar() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart)
            .count();
    }
    // The main thread's CPU seconds since the frame being run began: its wall time less what
    // other processes and threads took of the core meanwhile. Negative unless frames are timed
    // (TimeFrameCpu: the per-thread clock is a system call, which would otherwise cost every
    // frame of a headless simulation as much as the frame itself) or where the platform has no
    // per-thread clock.
    double FrameCpuSecondsSoFar() const;
    void TimeFrameCpu(bool on) { _timeFrameCpu = on; }
    // CPU seconds the calling thread has run, or a negative value without a per-thread clock.
    static double ThreadCpuSeconds();

    using HookId = uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    // Safe from inside a hook: a removed hook does not run again, the others of the pass do.
    void RemoveHook(HookId id);
    // Runs `hook` in `phase` of every frame until the connection ends; the engine must outlive it.
    [[nodiscard]] Connection ConnectHook(FramePhase phase, std::function<void()> hook) {
        const HookId id = AddHook(phase, std::move(hook));
        return Connection(this, id, [](void* engine, uint64_t hook) {
            static_cast<Engine*>(engine)->RemoveHook(hook);
        });
    }
    // Run once by Shutdown, in the order added.
    void AddShutdownHook(std::function<void()> hook);
    // Run when the engine is destroyed, after its scene is cleared, in the order added; for
    // what lives as long as the engine, however late it was made.
    void AddTeardownHook(std::function<void()> hook);

private:
    void Step(double unscaledDelta);
    void RunHooks(FramePhase phase);

    struct Hook {
        HookId Id;
        FramePhase Phase;
        std::function<void()> Fn;
    };

    std::unique_ptr<Backend> _backend;
    Scene _scene;
    Scene* _previousScene = nullptr;
    Engine* _previousEngine = nullptr;
    std::vector<Hook> _hooks;
    std::vector<std::function<void()>> _shutdownHooks;
    std::vector<std::function<void()>> _teardownHooks;
    HookId _nextHook = 1;
    int _hookPasses = 0;         // passes over _hooks in progress; removal only clears a hook then
    bool _hooksCleared = false;  // some hook was cleared during a pass and waits to be erased
    bool _quitRequested = false;
    int _exitCode = 0;
    bool _background = false;
    bool _shutDown = false;
    uint64_t _stampAtFrameStart = 0;
    std::chrono::steady_clock::time_point _frameStart{};
    double _frameCpuStart = -1;
    bool _timeFrameCpu = false;
};

}  // namespace engine
