#pragma once
// Owns the scene and the back end and runs the frame loop:
// input → Start → Update → scheduled calls → routines → animation → LateUpdate →
// layout → draw → end-of-frame routines → deferred destruction.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Backend.h"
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

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quitRequested; }
    // Sends OnApplicationQuit and runs the shutdown hooks (flushing what must be kept).
    void Shutdown();

    // Sent to the background: game time stands still until the app is back.
    void SetBackground(bool background);
    bool InBackground() const { return _background; }

    using HookId = uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);
    // Run once by Shutdown, in the order added.
    void AddShutdownHook(std::function<void()> hook);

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
    HookId _nextHook = 1;
    bool _quitRequested = false;
    int _exitCode = 0;
    bool _background = false;
    bool _shutDown = false;
};

}  // namespace engine
