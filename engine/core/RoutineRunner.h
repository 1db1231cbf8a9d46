#pragma once
// Runs the routines of a scene: starts them, resumes them at the right moment of the frame,
// and stops them with their component.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class HookScope;

struct RoutineTask {
    uint64_t Id = 0;
    Routine::Handle Root;
    std::coroutine_handle<> Leaf;
    Component* Owner = nullptr;
    WaitKind Kind = WaitKind::None;
    double WakeAt = 0;
    uint64_t SuspendedFrame = 0;
    std::function<bool()> Condition;
    bool Running = false;
    bool HandedOver = false;  // the routine that ran has suspended for `Leaf` to run next
    bool Stopped = false;
};

class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait; an empty Coroutine when it finished there.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(Coroutine which);
    void StopAll(const Component* owner);
    void StopEverything();

    // Resumes what waits for time, a frame or a condition.
    void ResumeTimed();
    // Resumes what waits for the end of the frame.
    void ResumeEndOfFrame();

    // Real seconds until some routine is due: 0 when one waits for a frame or a condition,
    // infinity when none waits at all (or game time stands still for all that wait).
    double SecondsUntilDue() const;

    int ActiveCount() const;
    bool IsRunning(Coroutine which) const;

private:
    void Resume(RoutineTask& task, HookScope& scope);
    void Finish(RoutineTask& task, const HookScope* scope = nullptr);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    uint64_t _nextId = 1;
    int _resumeDepth = 0;
};

}  // namespace engine
