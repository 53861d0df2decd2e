#pragma once
// The engine's timed routines: which are waiting, for what, and resuming them at their step.
//
// A routine runs at once up to its first wait, inside the step that started it. Each later round
// resumes only routines that were already waiting when it began, so a routine started during a
// round waits for the next. A routine frame is never destroyed while it runs: a stop asked for from
// inside takes effect at its next wait.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace rp {

class Component;
class Object;

class RoutineScheduler {
 public:
  // Slack on a wait of scaled seconds, so that waits summed from float durations end on time.
  static constexpr double kWakeEpsilon = 1e-6;

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `h` on `owner` up to its first wait.
  RoutineHandle start(Component* owner, Routine::Handle h);
  void stopOf(const Component* c);
  // Every routine on a component of `o` or of its descendants.
  void stopUnder(const Object* o);
  // Resumes the routines waiting for the end of the frame (EndOfFrame), or those whose wait of
  // seconds ran out by `time` and those waiting since an earlier frame than `frame` (any other kind).
  void step(WaitKind kind, double time, int64_t frame);
  // Forgets ended routines.
  void compact();
  // Destroys every routine frame; their frames may hold references into objects, so this comes
  // before the objects go.
  void clear();

 private:
  void resume(RoutineState* s);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t nextSerial_ = 1;
};

}  // namespace rp
