#pragma once
// Timed routines: C++20 coroutines that wait scaled seconds, one frame or the end of the frame.
//
//   rp::Routine Blink() { co_await rp::wait(0.5f); ... }
//   handle = startRoutine(Blink());
//
// Keep every co_await in a statement of its own (GCC 12 mis-compiles some other shapes).
#include <coroutine>
#include <cstdint>
#include <memory>

namespace rp {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

struct RoutineState {
  Routine::Handle handle = nullptr;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0.0;     // scaled time to resume at (Seconds)
  int64_t waitFrame = 0;     // frame the wait began in (NextFrame)
  bool stopped = false;      // asked to stop; the frame goes once it is not running
  bool running = false;
  bool done = false;
  uint64_t serial = 0;
};

// Held by whoever may have to stop a routine. Copyable; an ended routine's handle is inert.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool running() const;
  void stop();
  explicit operator bool() const { return running(); }

 private:
  std::weak_ptr<RoutineState> s_;
};

namespace detail {
void beginWait(RoutineState* s, WaitKind kind, float seconds);
}

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::beginWait(h.promise().state, kind, seconds); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time (stands still at time scale 0).
inline WaitAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds}; }
// Waits until the next frame's routine step.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0f}; }
// Waits until the end of the current frame (after drawing).
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0f}; }

}  // namespace rp
