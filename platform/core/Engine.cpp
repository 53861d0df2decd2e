/*
 * Runs the game frame by frame, fixing the order in which clock, systems, components and routines
 * get their turn. A frame first asks whether a system holds the game and, if so, takes a short
 * path without game time. Otherwise it moves the clock and hands the scaled length to physics,
 * which spends it in fixed steps through an accumulator. The physics and every-frame hooks of
 * components share one loop, entered after waiting first-frame steps have run.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Random.h"

namespace rp {

namespace {
Engine* g_engine = nullptr;

// Adds the time since the last mark to the step just finished, when profiling.
class StepTimer {
 public:
  // With a null profile neither the constructor nor mark() reads the clock, so unprofiled frames
  // cost only the checks.
  explicit StepTimer(Engine::Profile* p) : p_(p) {
    if (p_) t0_ = Clock::now();
  }
  void mark(FrameStep step) {
    if (!p_) return;
    Clock::time_point t1 = Clock::now();
    p_->steps[static_cast<int>(step)] += std::chrono::duration<double>(t1 - t0_).count();
    t0_ = t1;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Engine::Profile* p_;
  Clock::time_point t0_;
};
}  // namespace

const char* frameStepName(FrameStep s) {
  static const char* names[kFrameStepCount] = {"input",       "scene load", "first frame", "physics",
                                                "every frame", "routines",   "drawing",     "end of frame"};
  int i = static_cast<int>(s);
  return i >= 0 && i < kFrameStepCount ? names[i] : "?";
}

Engine::Engine(EngineConfig cfg) : cfg_(cfg) {
  g_engine = this;
  Random::seed(cfg.seed);
}

Engine::~Engine() {
  // Routines first: their frames may hold references into objects.
  routines_.clear();
  // roots() returns its own list, so the loop does not depend on objects_ while subtrees go;
  // template roots are gathered first for the same reason.
  for (Object* o : roots()) deleteSubtree(o);
  std::vector<Object*> troots;
  for (Object* t : templates_)
    if (!t->parent()) troots.push_back(t);
  for (Object* t : troots) deleteSubtree(t);
  systems_.clear();
  // Cleared last, so destructors run above can still reach the engine. A newer engine that has
  // taken the pointer over keeps it.
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::get() {
  if (!g_engine) {
    std::fputs("no engine is running\n", stderr);
    std::abort();
  }
  return *g_engine;
}

Engine* Engine::tryGet() { return g_engine; }

// ---------------- routines ----------------

RoutineHandle Engine::start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  // release() has given up ownership, so a refused routine must be destroyed here or its frame
  // would leak.
  if (!owner || !owner->object_->activeInHierarchy_ || owner->object_->template_) {
    // Like a routine started on a switched-off object: it never runs.
    h.destroy();
    return {};
  }
  return routines_.start(owner, h);
}

void Engine::stopRoutinesOf(Component* c) { routines_.stopOf(c); }

void Engine::stopRoutinesUnder(Object* o) { routines_.stopUnder(o); }

// ---------------- the frame ----------------

bool Engine::held() const {
  for (auto& s : systems_)
    if (s->holdsGame()) return true;
  return false;
}

double Engine::rawFrameDuration() const {
  return std::clamp(cfg_.fixedFrames ? cfg_.frameDuration : measuredDt_, 0.0, kMaxFrameDuration);
}

void Engine::heldFrame() {
  const double raw = rawFrameDuration();
  unscaledDeltaTime_ = static_cast<float>(raw);
  // Game time stands still: time_, frameCount_ and the physics accumulator are left alone, so play
  // resumes where it stopped.
  deltaTime_ = 0.0f;
  unscaledTime_ += raw;
  for (auto& s : systems_) s->input();
  runPendingSceneLoad();
  for (auto& s : systems_) s->heldFrame(unscaledDeltaTime_);
  if (!cfg_.headless)
    for (auto& s : systems_) s->render();
}

void Engine::frame() {
  if (held()) {
    heldFrame();
    return;
  }
  StepTimer timer(profiling_ ? &profile_ : nullptr);
  const double scaled = advanceClock();
  for (auto& s : systems_) s->input();
  timer.mark(FrameStep::Input);
  runPendingSceneLoad();
  timer.mark(FrameStep::SceneLoad);
  runPendingFirstFrames();
  timer.mark(FrameStep::FirstFrame);
  runPhysicsSteps(scaled);
  timer.mark(FrameStep::Physics);
  runEveryFrameSteps();
  timer.mark(FrameStep::EveryFrame);
  routines_.step(WaitKind::Seconds, time_, frameCount_);
  timer.mark(FrameStep::Routines);
  if (!cfg_.headless)
    for (auto& s : systems_) s->render();
  timer.mark(FrameStep::Drawing);
  runEndOfFrame();
  timer.mark(FrameStep::EndOfFrame);
  if (profiling_) ++profile_.frames;
}

double Engine::advanceClock() {
  const double raw = rawFrameDuration();
  unscaledDeltaTime_ = static_cast<float>(raw);
  deltaTime_ = static_cast<float>(raw * timeScale_);
  const double scaled = raw * static_cast<double>(timeScale_);
  time_ += scaled;
  unscaledTime_ += raw;
  ++frameCount_;
  return scaled;
}

// The cap is 16 steps, or 0.32 s. A frame of 1/3 s at time scale 2 brings 0.667 s, runs 16 steps
// and loses the other 0.347 s.
void Engine::runPhysicsSteps(double scaledFrame) {
  // At time scale 0 nothing moves.
  if (timeScale_ <= 0.0f) return;
  accumulator_ += scaledFrame;
  int steps = 0;
  // At 1/60 s a frame and time scale 1, the first frame runs no step and the second runs one,
  // leaving about 0.0133 s. The sixth reaches 0.02 only up to rounding, which the epsilon absorbs:
  // five steps in six frames.
  while (accumulator_ + kFixedStepEpsilon >= kFixedStep && steps < kMaxStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++steps;
    inPhysics_ = true;
    runPendingFirstFrames();
    tickComponents(physicsStepped_, &Component::onPhysicsStep);
    for (auto& s : systems_) s->physicsStep(static_cast<float>(kFixedStep));
    inPhysics_ = false;
  }
  // Held back by the cap: the rest of the backlog is dropped, not carried into the next frames.
  if (accumulator_ + kFixedStepEpsilon >= kFixedStep) accumulator_ = 0.0;
}

void Engine::tickComponents(const std::vector<Component*>& list, void (Component::*hook)()) {
  // Components added during the round wait for the next one.
  size_t n = list.size();
  // Indexed, not iterated, because a hook may grow the list and move its storage. The checks come
  // just before each call, so a component switched off by an earlier hook is skipped.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->firstFrameDone_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
      (c->*hook)();
  }
}

void Engine::clearMoved() {
  for (Object* o : moved_) o->listedMoved_ = false;
  moved_.clear();
}

void Engine::runEveryFrameSteps() {
  runPendingFirstFrames();
  tickComponents(frameStepped_, &Component::onFrame);
  for (auto& s : systems_) s->frame(deltaTime_);
}

void Engine::runEndOfFrame() {
  routines_.step(WaitKind::EndOfFrame, time_, frameCount_);
  flushDestroys();
  for (auto& s : systems_) s->endOfFrame();
}

void Engine::run(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) frame();
}

}  // namespace rp
