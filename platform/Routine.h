#pragma once

// The one header that includes <coroutine>: the web toolchain's library still calls it
// <experimental/coroutine>, so the names are taken from whichever it has.
#if __has_include(<coroutine>)
#include <coroutine>
namespace brickyard::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace brickyard::coro
#else
#include <experimental/coroutine>
namespace brickyard::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace brickyard::coro
#endif
#include <exception>
#include <functional>
#include <utility>

#include "platform/Time.h"

namespace brickyard {

// A step-wise routine: a coroutine that a component starts and the scene resumes once
// per frame, after Update. Its body runs up to its first wait inside the call that
// creates it, so a routine's first step happens in the frame it is started.
//
//     Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//     StartCoroutine(Blink());
//
// A routine whose component is destroyed is dropped at the next resumption point
// without running further; its locals are destroyed normally.
class Routine {
public:
    struct promise_type {
        // When set, the routine is resumed only once this returns true.
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Whether the routine may take its next step now.
    bool Ready() const { return handle_ && (!handle_.promise().until || handle_.promise().until()); }
    // Takes one step; returns false once the routine has finished.
    bool Resume() {
        if (Done()) return false;
        handle_.promise().until = nullptr;
        handle_.resume();
        return !handle_.done();
    }
    // The exception that ended the routine, if any.
    std::exception_ptr Error() const { return handle_ ? handle_.promise().error : nullptr; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace routine_detail {

// Common shape of the waits: never ready at once, stores its condition in the promise.
template <class Condition>
struct WaitAwaiter {
    Condition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().until = std::move(condition); }
    void await_resume() const noexcept {}
};

// Frame times add up with rounding error; a wait of 0.1 s on a 1/60 s step must end
// after exactly six frames.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace routine_detail

// Waits this many seconds of game time (stands still while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    auto operator co_await() const {
        const double due = Time::time() + seconds - routine_detail::kTimeEpsilon;
        return routine_detail::WaitAwaiter<std::function<bool()>>{[due] { return Time::time() >= due; }};
    }
};

// Waits this many seconds of real time (runs on while the game is paused).
struct WaitForSecondsRealtime {
    float seconds;
    auto operator co_await() const {
        const double due = Time::realtimeSinceStartup() + seconds - routine_detail::kTimeEpsilon;
        return routine_detail::WaitAwaiter<std::function<bool()>>{
            [due] { return Time::realtimeSinceStartup() >= due; }};
    }
};

// Waits while the condition holds.
struct WaitWhile {
    std::function<bool()> condition;
    auto operator co_await() const {
        return routine_detail::WaitAwaiter<std::function<bool()>>{[c = condition] { return !c(); }};
    }
};

// Waits until the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    auto operator co_await() const {
        return routine_detail::WaitAwaiter<std::function<bool()>>{condition};
    }
};

// Waits for the next frame.
struct NextFrame {
    auto operator co_await() const {
        return routine_detail::WaitAwaiter<std::function<bool()>>{nullptr};
    }
};

}  // namespace brickyard
