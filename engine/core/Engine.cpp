/*
 * Runs a frame as a fixed sequence over the scene, the back end and the registered hooks, guarding
 * the scene passes and hooks so that an exception cuts short only the one it came from. A new
 * engine makes itself and its scene current and remembers the previous pair, which the destructor
 * puts back. Run repeats frames until a quit request or the frame limit, then shuts down. Step
 * reads the quit and background flags just after polling events, so a quit requested later still
 * lets that frame finish.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;

// An exception that reaches the frame loop (from a hook or a raise outside any component)
// is logged and the frame goes on.
template <typename F>
void Guard(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in ", where, ": ", e.what());
    } catch (...) {
        Log::Error("Exception in ", where, ": unknown");
    }
}
}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
    _previousEngine = g_engine;
    g_engine = this;
    _previousScene = Scene::Current();
    Scene::SetCurrent(&_scene);
    // Time and Input are shared by all engines, so a new one starts them afresh; the destructor
    // does not restore them.
    Time::Reset();
    Input::Reset();
    _backend->Attach(*this);
    Time::SetRealtime(_backend->RealTime());
}

Engine::~Engine() {
    // Quit handlers and shutdown hooks run while the scene is still whole; teardown hooks run once
    // it has been cleared.
    Shutdown();
    _scene.Clear();
    for (auto& hook : _teardownHooks) Guard("teardown", hook);
    // Restored only if this engine is still the current one, so destroying an older engine does
    // not displace a newer one.
    if (g_engine == this) g_engine = _previousEngine;
    if (Scene::Current() == &_scene) Scene::SetCurrent(_previousScene);
}

Engine* Engine::Current() { return g_engine; }

void Engine::RunFrame() { Step(_backend->NextFrameDelta()); }

void Engine::RunFrame(double unscaledDelta) {
    // Must come before Step, which reads the back end's clock: a clock that moves only with frames
    // then already includes this one.
    _backend->AdvanceClock(unscaledDelta);
    Step(unscaledDelta);
}

double Engine::ThreadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1;
    // For example, 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Engine::FrameCpuSecondsSoFar() const {
    const double now = ThreadCpuSeconds();
    return now < 0 || _frameCpuStart < 0 ? -1 : now - _frameCpuStart;
}

void Engine::Step(double unscaledDelta) {
    _frameStart = std::chrono::steady_clock::now();
    _frameCpuStart = _timeFrameCpu ? ThreadCpuSeconds() : -1;
    Guard("input", [&] { _backend->PollEvents(); });
    // SIGTERM or SIGINT: the run ends at this frame, the way a closed window ends it.
    if (QuitSignal::Received() && !_quitRequested) RequestQuit(0);
    // In the background nothing moves: no game time passes and no component runs.
    if (_background || _quitRequested) return;
    Time::BeginFrame(unscaledDelta, _backend->RealTime());
    // Taken after polling: what the events changed is drawn by this very frame, while a change
    // from here on makes SecondsUntilNextFrame ask for another at once.
    _stampAtFrameStart = _scene.ChangeStamp();
    Input::BeginFrame();
    RunHooks(FramePhase::Input);
    Guard("Start", [&] { _scene.RunStarts(); });
    Guard("Update", [&] { _scene.RunUpdates(); });
    Guard("scheduled calls", [&] { _scene.RunScheduledCalls(); });
    Guard("routines", [&] { _scene.ResumeRoutines(); });
    RunHooks(FramePhase::Animation);
    Guard("LateUpdate", [&] { _scene.RunLateUpdates(); });
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Draw);
    Guard("present", [&] { _backend->Present(); });
    Guard("end-of-frame routines", [&] { _scene.ResumeEndOfFrameRoutines(); });
    // Deferred destruction comes after drawing and the end-of-frame routines, so those still find
    // the objects, and AfterFrame hooks run once it is done.
    Guard("destroy", [&] { _scene.ProcessDestroys(); });
    RunHooks(FramePhase::AfterFrame);
}

int Engine::Run(std::optional<uint64_t> maxFrames) {
    uint64_t frames = 0;
    while (!_quitRequested && (!maxFrames || frames < *maxFrames)) {
        RunFrame();
        // Background frames count towards the limit too, although Step leaves them early.
        ++frames;
        // Leaves before the wait, which could otherwise block after a quit.
        if (_quitRequested) break;
        _backend->WaitForNextFrame();
    }
    Shutdown();
    return _exitCode;
}

double Engine::SecondsUntilNextFrame() const {
    if (_quitRequested) return 0;
    if (_background) return std::numeric_limits<double>::infinity();
    if (_scene.ChangeStamp() != _stampAtFrameStart) return 0;
    const double due = std::min(_scene.SecondsUntilDue(), Time::FrameWantedWithin());
    if (std::isinf(due)) return due;
    // If MAX_DELTA were 0.1, a routine due in 5 s would give 0.1 and one due in 0.02 s would give
    // 0.02. Infinity has returned above, uncapped.
    return std::min(due, static_cast<double>(Time::MAX_DELTA));
}

void Engine::RequestQuit(int exitCode) {
    _quitRequested = true;
    // A later request overwrites the code, so Step turns a signal into a quit with code 0 only
    // when none is pending.
    _exitCode = exitCode;
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before anything runs, so a handler that calls Shutdown again returns at once, as does
    // the destructor after Run.
    _shutDown = true;
    Guard("OnApplicationQuit", [&] { _scene.BroadcastApplicationQuit(); });
    for (auto& hook : _shutdownHooks) Guard("shutdown", hook);
}

void Engine::SetBackground(bool background) {
    if (_background == background) return;
    // Set before the broadcast, so handlers that ask InBackground get the new state.
    _background = background;
    _scene.BroadcastApplicationPause(background);
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    // Ids only count up, so removing a hook twice cannot hit a newer one.
    const HookId id = _nextHook++;
    _hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (Hook& h : _hooks) {
        if (h.Id == id) h.Fn = nullptr;
    }
    // During a pass the walk goes by index: the empty entry goes once the pass is over.
    if (_hookPasses > 0) {
        // Erasing now would shift the list under the walk: if the hook at index 1 removed the one
        // at 0, the hook at 2 would move to 1 and be skipped.
        _hooksCleared = true;
    } else {
        std::erase_if(_hooks, [](const Hook& h) { return !h.Fn; });
    }
}

void Engine::AddShutdownHook(std::function<void()> hook) {
    _shutdownHooks.push_back(std::move(hook));
}

void Engine::AddTeardownHook(std::function<void()> hook) {
    _teardownHooks.push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
    ++_hookPasses;
    // The size is read again at each step, so a hook added during the pass for the same phase
    // still runs in it.
    for (size_t i = 0; i < _hooks.size(); ++i) {
        if (_hooks[i].Phase != phase || !_hooks[i].Fn) continue;
        // The copy keeps the callable alive while it runs, even if it removes itself or an added
        // hook reallocates the list.
        auto fn = _hooks[i].Fn;  // a hook may add or remove hooks
        Guard("frame hook", fn);
    }
    // A hook may itself run a frame and so nest passes; only the outermost one erases, when no
    // walk still holds an index.
    if (--_hookPasses == 0 && _hooksCleared) {
        _hooksCleared = false;
        std::erase_if(_hooks, [](const Hook& h) { return !h.Fn; });
    }
}

}  // namespace engine
