// Resumable routines: C++20 coroutines that a component starts and the engine resumes once per
// frame, after the due timed calls (see the frame order in platform/engine/engine.h).
//
//   Routine Blink(Ref<GameObject> light) {
//     while (true) {
//       light->setActive(!light->activeSelf());
//       co_await waitSeconds(0.5);       // scaled time: stops while the time scale is 0
//     }
//   }
//   startRoutine(Blink(light));
//
// A routine runs synchronously up to its first wait when started. Waiting on another Routine
// runs that one as a nested step and resumes the caller, in the same frame, when it finishes.
// A routine ends when it returns, when it is stopped, or when its owner's object is
// deactivated or destroyed; disabling only the owning component leaves it running.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct RoutineState;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle caller);
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a routine is waiting for; returned by the wait functions below and awaited.
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume on the next frame.
WaitAwaiter nextFrame();
// Resume once this many seconds of scaled time have passed (never while the scale stays 0).
WaitAwaiter waitSeconds(double seconds);
// Resume once this many seconds of real time have passed, whatever the time scale.
WaitAwaiter waitRealSeconds(double seconds);
// Resume on the first frame on which the condition holds (checked once per frame).
WaitAwaiter waitUntil(std::function<bool()> condition);

// Identifies a started routine so it can be stopped; 0 means none.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace platform
