/*
 * Passes on the standard header where it exists, and otherwise defines in namespace std the names
 * the compiler looks up when it translates a coroutine. A handle is only a pointer to the
 * coroutine's frame; the typed one adds the way between that frame and the promise inside it.
 * Copies refer to the same frame, so destroying it through one leaves the others dangling.
 */
#pragma once
// The standard's coroutine types. Where the standard library has no <coroutine> yet (libc++ 13,
// which the web build uses, has only the experimental one while its clang already looks for
// std::coroutine_traits), the few types the routines use are written here over the compiler's
// own coroutine builtins.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <type_traits>

namespace std {

// Stays empty for a return type without a promise_type, so naming its traits is no error in
// itself; void_t selects the specialization when the type exists.
template <typename R, typename = void>
struct __gp_coroutine_promise {};
template <typename R>
struct __gp_coroutine_promise<R, void_t<typename R::promise_type> > {
    using promise_type = typename R::promise_type;
};

template <typename R, typename... Args>
struct coroutine_traits : __gp_coroutine_promise<R> {};

template <typename Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h._frame = address;
        return h;
    }
    constexpr void* address() const noexcept { return _frame; }
    constexpr explicit operator bool() const noexcept { return _frame != nullptr; }
    // Valid only while the coroutine is suspended. True means it rests at its final suspend point:
    // it may then be destroyed but not resumed.
    bool done() const { return __builtin_coro_done(_frame); }
    void resume() const { __builtin_coro_resume(_frame); }
    void operator()() const { resume(); }
    void destroy() const { __builtin_coro_destroy(_frame); }
    friend bool operator==(coroutine_handle a, coroutine_handle b) noexcept {
        return a._frame == b._frame;
    }

protected:
    // The only state, so a typed handle converts to the plain one without losing anything.
    void* _frame = nullptr;
};

template <typename Promise>
struct coroutine_handle : coroutine_handle<> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h._frame = address;
        return h;
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        using Plain = remove_cv_t<Promise>;
        coroutine_handle h;
        // True goes from promise to frame, false in promise() goes back. Both must pass the same
        // alignment, because the distance between the two depends on it.
        h._frame = __builtin_coro_promise(const_cast<Plain*>(&promise), alignof(Plain), true);
        return h;
    }
    Promise& promise() const {
        return *static_cast<Promise*>(
            __builtin_coro_promise(this->_frame, alignof(remove_cv_t<Promise>), false));
    }
};

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_never {
    // Ready at once, so the coroutine runs on without suspending.
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
