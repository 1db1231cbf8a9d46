#pragma once
// Routines: C++20 coroutines that a component runs across frames, and what they can wait for.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};   // game time
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return _ready; }};
//       co_await OtherRoutine();          // runs another routine to its end
//   }
//   StartCoroutine(Blink());
//
// A routine hands over to the routine it awaits, and back to its awaiter when it ends, through
// the runner: each hand-over returns to the runner, which resumes the next one. No stack grows
// with the hand-overs, and no tail calls are needed (WebAssembly has them only in new browsers).

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/CoroutineSupport.h"

namespace engine {

class RoutineRunner;
struct RoutineTask;

namespace detail {
// Makes `next` the routine that runs as soon as the current one has suspended; defined by the
// runner. Outside a runner `next` runs at once.
void HandOver(std::coroutine_handle<> next) noexcept;
}  // namespace detail

// A move-only coroutine that owns its frame until a component starts it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };

    // Awaiting a routine from another one runs it to its end; its exception reaches the caller.
    struct SubRoutineAwaiter {
        Handle Child;
        bool await_ready() noexcept { return !Child || Child.done(); }
        void await_suspend(std::coroutine_handle<> parent) noexcept {
            Child.promise().Continuation = parent;
            detail::HandOver(Child);
        }
        void await_resume() {
            if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Keeps the child alive in the awaiting frame while it runs.
    struct OwnedAwaiter;
    OwnedAwaiter operator co_await() &&;

    bool Valid() const { return static_cast<bool>(_handle); }
    // Hands the frame to the runner.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct Routine::OwnedAwaiter : SubRoutineAwaiter {
    Routine Owner;
};

inline Routine::OwnedAwaiter Routine::operator co_await() && {
    OwnedAwaiter a;
    a.Child = _handle;
    a.Owner = std::move(*this);
    return a;
}

// What a suspended routine waits for.
enum class WaitKind { None, Seconds, SecondsRealtime, EndOfFrame, NextFrame, Until };

namespace detail {
// Records the wait of the routine being resumed; defined by the runner.
void SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double amount,
                    std::function<bool()> predicate);
}  // namespace detail

// Waits this many seconds of game time (which stands still while the game is paused).
struct WaitForSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, WaitKind::Seconds, Seconds, {});
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time.
struct WaitForSecondsRealtime {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, WaitKind::SecondsRealtime, Seconds, {});
    }
    void await_resume() const noexcept {}
};

// Waits until the frame has been drawn, just before deferred destruction.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, WaitKind::EndOfFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; checked once a frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> Condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, WaitKind::Until, 0, Condition);
    }
    void await_resume() const noexcept {}
};

// Names a started routine so it can be stopped.
struct Coroutine {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

}  // namespace engine
