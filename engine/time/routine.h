// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   engine::Routine Blink(Ref<GameObject> light) {
//       co_await engine::WaitForSeconds{0.5f};      // game time: waits while the time scale is 0
//       if (light) light->SetActive(false);
//       co_await engine::NextFrame{};
//       co_await Fade(light);                       // a nested routine: resumes when it finishes
//   }
//   StartCoroutine(Blink(lamp));
//
// A routine is created suspended; StartCoroutine runs it at once up to its first wait. A wait never
// ends inside the call that started it: a wait on seconds, even 0, resumes on a later frame. A routine
// stops with its owner's destruction, its object's deactivation, or StopCoroutine/StopAllCoroutines;
// stopping destroys its frame, so its locals are destroyed and the rest of its body never runs.
// Pass state as parameters: a coroutine lambda's captures die with the lambda, not the routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

struct WaitForSeconds {
    float seconds;  // game time
};
struct WaitForSecondsRealtime {
    float seconds;  // real time, whatever the time scale
};
struct NextFrame {};
struct EndOfFrame {};

// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Child };

struct RoutineEntry;  // the scheduler's record of one started routine (internal)

struct RoutinePromise {
    RoutineEntry* entry = nullptr;                 // set on the root and on every nested routine
    std::coroutine_handle<RoutinePromise> parent;  // the routine awaiting this one, if nested
    bool done = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        WaitKind kind;
        double seconds;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w) { return {WaitKind::Seconds, w.seconds}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {WaitKind::Realtime, w.seconds}; }
    WaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0}; }
    WaitAwaiter await_transform(EndOfFrame) { return {WaitKind::EndOfFrame, 0}; }
    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child);
};

}  // namespace detail

// The return type of a routine body. Move-only; a routine that is never started is destroyed unrun.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return bool(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

namespace detail {
struct RoutinePromise::ChildAwaiter {
    Routine child;
    bool await_ready() noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() noexcept {}
};
inline RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}
}  // namespace detail

}  // namespace engine
