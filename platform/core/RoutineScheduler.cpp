/*
 * Owns the frames of started coroutines and resumes each when its wait is over. start() ties a
 * frame to a RoutineState and runs it; each co_await lands in beginWait(), which notes in that
 * state what is awaited, and step() later compares the note with the clock or frame number. Frames
 * end in resume(), in RoutineHandle::stop() or in clear(); ended states stay in the list, marked
 * done, until compact() drops them.
 */
#include "platform/core/RoutineScheduler.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace rp {

// An exception that leaves a routine's body ends the process; it never reaches the code that
// resumed it.
void Routine::promise_type::unhandled_exception() {
  std::fputs("routine threw an exception\n", stderr);
  std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// Turns false as soon as a stop is asked for, even while the body is still running towards its
// next wait.
bool RoutineHandle::running() const {
  auto s = s_.lock();
  return s && !s->done && !s->stopped;
}

void RoutineHandle::stop() {
  auto s = s_.lock();
  if (!s || s->done) return;
  s->stopped = true;
  // A frame that is running cannot be destroyed under itself; the flag set above makes resume()
  // destroy it once control comes back.
  if (!s->running) {
    s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

namespace detail {
void beginWait(RoutineState* s, WaitKind kind, float seconds) {
  Engine& e = Engine::get();
  s->wait = kind;
  // Counted from the present engine time, not from the previous wake-up. With frames of 0.3 s,
  // wait(0.5f) at 0 ends at 0.6, and another one then is due at 1.1 and ends at 1.2.
  if (kind == WaitKind::Seconds) s->wakeTime = e.time() + static_cast<double>(seconds);
  if (kind == WaitKind::NextFrame) s->waitFrame = e.frameCount();
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
  for (auto& r : routines_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
      r->done = true;
    }
  routines_.clear();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine::Handle h) {
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner;
  s->serial = nextSerial_++;
  // Must be set before the first resume, since the first co_await reads it. The pointer is raw;
  // the shared state in routines_ keeps it valid.
  h.promise().state = s.get();
  routines_.push_back(s);
  resume(s.get());
  return RoutineHandle(s);
}

void RoutineScheduler::resume(RoutineState* s) {
  s->wait = WaitKind::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  // The final suspend leaves a finished frame in place, so done() may be asked here and the frame
  // has to be destroyed by hand.
  if (s->handle.done() || s->stopped) {
    s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

void RoutineScheduler::stopOf(const Component* c) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (!s->done && s->owner == c) RoutineHandle(s).stop();
  }
}

void RoutineScheduler::stopUnder(const Object* o) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->done) continue;
    // Reads the owner of every routine not yet done, so a component's routines must be stopped
    // before it is deleted.
    const Object* ro = &s->owner->object();
    if (ro == o || ro->isDescendantOf(o)) RoutineHandle(s).stop();
  }
}

void RoutineScheduler::step(WaitKind kind, double time, int64_t frame) {
  // Only routines that were waiting when the step began; newer ones wait for the next round.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->stopped || s->running) continue;
    bool ready = false;
    if (kind == WaitKind::EndOfFrame) {
      ready = s->wait == WaitKind::EndOfFrame;
    } else {
      if (s->wait == WaitKind::Seconds) ready = time + kWakeEpsilon >= s->wakeTime;
      else if (s->wait == WaitKind::NextFrame) ready = frame > s->waitFrame;
    }
    if (!ready) continue;
    // Keep the state alive even if the vector grows while it runs.
    std::shared_ptr<RoutineState> keep = routines_[i];
    resume(keep.get());
  }
  compact();
}

void RoutineScheduler::compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

}  // namespace rp
