#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine once per frame.
//
//   Routine Blink() { while (true) { light->enabled = !light->enabled; co_await WaitForSeconds(0.5f); } }
//   void start() override { startRoutine(Blink()); }
//
// Write routines as member functions taking arguments by value; never as capturing lambdas (the lambda
// object dies before the coroutine frame does).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace hn {

enum class WaitKind : uint8_t { None, Scaled, Unscaled, NextFrame, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double deadline = 0;       ///< seconds on the clock the wait uses
    int64_t frame = 0;         ///< frame in which the wait began; nothing resumes in that frame
    std::function<bool()> predicate;
    uint64_t routineId = 0;
};

/// The coroutine type of a timed routine.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Hands the frame over to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// Identifies a started routine; 0 means none.
using RoutineId = uint64_t;

namespace detail {
void beginWait(Routine::promise_type& p, WaitKind kind, double seconds);
}

/// Waits scaled seconds (held while the time scale is 0). Zero or less waits one frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::beginWait(h.promise(), WaitKind::Scaled, seconds); }
    void await_resume() const noexcept {}
};

/// Waits real seconds, ignoring the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::beginWait(h.promise(), WaitKind::Unscaled, seconds); }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::beginWait(h.promise(), WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds, tested once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::beginWait(h.promise(), WaitKind::Until, 0);
        h.promise().wait.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

/// Waits until another started routine has ended (finished or stopped).
struct WaitForRoutine {
    RoutineId id;
    explicit WaitForRoutine(RoutineId i) : id(i) {}
    bool await_ready() const noexcept { return id == 0; }
    void await_suspend(Routine::Handle h) const {
        detail::beginWait(h.promise(), WaitKind::Routine, 0);
        h.promise().wait.routineId = id;
    }
    void await_resume() const noexcept {}
};

}  // namespace hn
