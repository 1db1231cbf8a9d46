/*
 * Runs coroutines as tasks, each holding a root routine and the leaf to resume next. Start runs a
 * routine at once; its waits reach SuspendCurrent, which notes on the task what it waits for, and
 * the two walks later test that note and call Resume. When one routine awaits another or returns
 * to it, HandOver names the next leaf and the loop in Resume runs it. Stopped tasks stay listed
 * until no routine is running, so that no walk or Resume loses the task it works on.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The task being resumed on this thread, null outside Resume; HandOver and SuspendCurrent find
// their task through it.
thread_local RoutineTask* t_current = nullptr;
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Gives control back to the routine that awaited this one. Without a continuation HandedOver
    // stays false, which ends the loop in Resume.
    if (auto next = h.promise().Continuation) detail::HandOver(next);
}

namespace detail {
void HandOver(std::coroutine_handle<> next) noexcept {
    if (RoutineTask* task = t_current) {
        // Only noted here: Resume runs it once the current routine has suspended, so a long chain
        // of awaits does not deepen the stack.
        task->Leaf = next;
        task->HandedOver = true;
    } else {
        next.resume();
    }
}

void SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double amount,
                    std::function<bool()> predicate) {
    RoutineTask* task = t_current;
    assert(task && "a routine waited outside StartCoroutine");
    if (!task) return;
    task->Leaf = leaf;
    task->Kind = kind;
    task->SuspendedFrame = Time::FrameCount();
    task->Condition = std::move(predicate);
    switch (kind) {
        // WakeAt is a point on the clock, not a length: 1.5 seconds asked for at game time 12
        // gives 13.5.
        case WaitKind::Seconds: task->WakeAt = Time::GameTime() + amount; break;
        case WaitKind::SecondsRealtime: task->WakeAt = Time::RealtimeSinceStartup() + amount; break;
        default: task->WakeAt = 0; break;
    }
}
}  // namespace detail

RoutineRunner::~RoutineRunner() { StopEverything(); }

Coroutine RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->Id = _nextId++;
    task->Root = routine.Release();
    task->Leaf = task->Root;
    task->Owner = owner;
    // Stays valid if the routine starts others and the vector grows, as only the pointers move.
    RoutineTask& ref = *task;
    _tasks.push_back(std::move(task));
    HookScope scope;
    Resume(ref, scope);
    if (ref.Stopped) return {};
    return Coroutine{ref.Id};
}

void RoutineRunner::Resume(RoutineTask& task, HookScope& scope) {
    // Resume nests when a routine starts another. The outer task is put back afterwards, or its
    // next wait would be noted on the wrong task.
    RoutineTask* previous = t_current;
    t_current = &task;
    task.Running = true;
    task.Kind = WaitKind::None;
    ++_resumeDepth;
    // The routine may destroy its component at once: the scope keeps its name for the log.
    scope.Retarget(task.Owner);
    // A routine that awaits another, or ends with an awaiter, hands over: the next one runs
    // here, until one waits for something or the root ends.
    do {
        task.HandedOver = false;
        task.Leaf.resume();
    } while (task.HandedOver);
    --_resumeDepth;
    task.Running = false;
    t_current = previous;
    // A coroutine frame must not be destroyed while it runs, so a routine stopped during its own
    // run is finished only here.
    if (task.Root.done() || task.Stopped) Finish(task, &scope);
}

void RoutineRunner::Finish(RoutineTask& task, const HookScope* scope) {
    if (!task.Root) return;
    // The error lives in the promise, so it is reported before the frame is destroyed. The scope's
    // name is preferred because the routine may have destroyed its owner.
    if (task.Root.done() && task.Root.promise().Error) {
        const std::string where = !task.Owner ? std::string("(no component)")
                                  : scope     ? scope->TargetName()
                                              : task.Owner->DebugName();
        try {
            std::rethrow_exception(task.Root.promise().Error);
        } catch (const std::exception& e) {
            Log::Error("Routine of ", where, " ended by an exception: ", e.what());
        } catch (...) {
            Log::Error("Routine of ", where, " ended by an unknown exception");
        }
    }
    task.Stopped = true;
    task.Root.destroy();
    task.Root = {};
    task.Leaf = {};
    task.Condition = nullptr;
}

void RoutineRunner::Stop(Coroutine which) {
    for (auto& task : _tasks) {
        if (task->Id == which.Id && !task->Stopped) {
            task->Stopped = true;
            // A routine that stops itself ends when it next waits.
            if (!task->Running) Finish(*task);
        }
    }
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& task : _tasks) {
        if (task->Owner == owner && !task->Stopped) {
            task->Stopped = true;
            if (!task->Running) Finish(*task);
        }
    }
}

void RoutineRunner::StopEverything() {
    for (auto& task : _tasks) {
        task->Stopped = true;
        if (!task->Running) Finish(*task);
    }
    // A Resume further up the stack still uses its task, so the list is then kept and that Resume
    // finishes the task itself.
    if (_resumeDepth == 0) _tasks.clear();
}

void RoutineRunner::ResumeTimed() {
    const uint64_t frame = Time::FrameCount();
    HookScope scope;  // one for the walk, pointed at each routine's component in turn
    const size_t count = _tasks.size();
    // The count is taken before the walk, so routines started during it are left for a later one.
    for (size_t i = 0; i < count && i < _tasks.size(); ++i) {
        RoutineTask& task = *_tasks[i];
        // A wait begun in this frame is not tested in it: one suspended in frame 7 is first looked
        // at in frame 8, even if it asked for zero seconds.
        if (task.Stopped || task.Running || task.SuspendedFrame >= frame) continue;
        bool due = false;
        switch (task.Kind) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = Time::GameTime() >= task.WakeAt; break;
            case WaitKind::SecondsRealtime:
                due = Time::RealtimeSinceStartup() >= task.WakeAt;
                break;
            case WaitKind::Until: {
                scope.Retarget(task.Owner);
                try {
                    due = !task.Condition || task.Condition();
                } catch (const std::exception& e) {
                    Log::Error("Wait condition of ", scope.TargetName(), " threw: ", e.what());
                    task.Stopped = true;
                    Finish(task);
                    continue;
                }
                break;
            }
            default: break;
        }
        if (due) Resume(task, scope);
    }
    if (_resumeDepth == 0) Compact();
}

namespace {
// Real seconds until game time reaches `at`; infinity while game time stands still.
double GameSecondsToReal(double at) {
    const double left = at - Time::GameTime();
    if (left <= 0) return 0;
    const float scale = Time::TimeScale();
    // At scale 0.5, 3 game seconds left take 6 real ones.
    return scale > 0 ? left / scale : std::numeric_limits<double>::infinity();
}
}  // namespace

double RoutineRunner::SecondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& t : _tasks) {
        if (t->Stopped) continue;
        switch (t->Kind) {
            case WaitKind::Seconds:
                soonest = std::min(soonest, GameSecondsToReal(t->WakeAt));
                break;
            case WaitKind::SecondsRealtime:
                soonest =
                    std::min(soonest, std::max(0.0, t->WakeAt - Time::RealtimeSinceStartup()));
                break;
            case WaitKind::None: break;
            default: return 0;  // the next frame, the end of one, or a condition to test
        }
    }
    return soonest;
}

void RoutineRunner::ResumeEndOfFrame() {
    // Only the routines present now: one that waits again, or starts here, goes next frame.
    HookScope scope;
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count && i < _tasks.size(); ++i) {
        RoutineTask& task = *_tasks[i];
        // Unlike ResumeTimed this has no frame test: a routine that began this wait earlier in the
        // frame is resumed in the same frame.
        if (task.Stopped || task.Running || task.Kind != WaitKind::EndOfFrame) continue;
        Resume(task, scope);
    }
    if (_resumeDepth == 0) Compact();
}

void RoutineRunner::Compact() {
    // Frees the tasks and keeps the order of the rest. Callers must be at resume depth 0.
    std::erase_if(_tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->Stopped; });
}

int RoutineRunner::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->Stopped; }));
}

bool RoutineRunner::IsRunning(Coroutine which) const {
    return std::any_of(_tasks.begin(), _tasks.end(),
                       [&](const auto& t) { return t->Id == which.Id && !t->Stopped; });
}

}  // namespace engine
