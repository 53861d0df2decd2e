#pragma once
// The engine: owns every object of the running game, runs the frame loop, loads scenes.
//
// Frame, in order: input; a scene load asked for last frame; first-frame steps; fixed physics steps
// (0.02 s of scaled time each); every-frame steps; timed routines; drawing; end-of-frame routines and
// deferred destroys.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneRegistry.h"

namespace rp {

// The frame's steps, in the order they run; --profile times each.
enum class FrameStep : int {
  Input,       // touches, joystick
  SceneLoad,   // a load asked for last frame
  FirstFrame,  // first-frame steps
  Physics,     // fixed physics steps and their contact events
  EveryFrame,  // every-frame steps
  Routines,    // routines waiting a frame or scaled seconds
  Drawing,     // skipped headless
  EndOfFrame,  // end-of-frame routines, deferred destroys
};
inline constexpr int kFrameStepCount = 8;
// "input", "scene load", ...
const char* frameStepName(FrameStep s);

// Physics runs in fixed steps of scaled time.
inline constexpr double kFixedStep = 0.02;
// Slack when the accumulator is asked whether it holds a whole step, so that frames whose durations
// add up to a step in exact arithmetic are not a rounding error short of it.
inline constexpr double kFixedStepEpsilon = 1e-7;
// Longest frame the clock reports (a stall, a debugger stop), in unscaled seconds.
inline constexpr double kMaxFrameDuration = 1.0 / 3.0;
// At most this much physics runs in one frame; a backlog beyond it is dropped rather than carried.
inline constexpr double kMaxPhysicsPerFrame = 0.333;
inline constexpr int kMaxStepsPerFrame = static_cast<int>(kMaxPhysicsPerFrame / kFixedStep);
static_assert(kMaxStepsPerFrame * kFixedStep <= kMaxPhysicsPerFrame);

// A facility plugged into the frame loop (physics, audio, drawing, UI input, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void input() {}                       // step 1
  virtual void sceneUnloading() {}              // step 2, before the old scene's objects go
  virtual void sceneLoaded() {}                 // step 2, after the new scene's creation steps
  virtual void physicsStep(float /*dt*/) {}     // step 4, after the components' physics steps
  virtual void frame(float /*dt*/) {}           // step 5, after the components' every-frame steps
  virtual void render() {}                      // step 7, skipped headless
  virtual void endOfFrame() {}                  // step 8, after deferred destroys
  virtual void objectDestroying(Object& /*o*/) {}  // an object is about to be deleted
  // While any system holds the game (a full-screen advert over it), a frame passes no game time:
  // it reads input, does a scene load that was asked for, runs the systems' held step on real
  // time and draws; no first-frame, physics or every-frame step runs and no routine resumes.
  virtual bool holdsGame() const { return false; }
  virtual void heldFrame(float /*unscaledDt*/) {}
};

struct EngineConfig {
  bool headless = true;
  double frameDuration = 1.0 / 60.0;  // used headless (and whenever fixedFrames is set)
  bool fixedFrames = true;
  uint64_t seed = 1;
};

class Engine {
  friend class Object;

 public:
  using SceneBuilder = rp::SceneBuilder;

  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine.
  static Engine& get();
  static Engine* tryGet();

  const EngineConfig& config() const { return cfg_; }
  bool headless() const { return cfg_.headless; }

  // Systems.
  template <class S>
  S* addSystem(std::unique_ptr<S> s) {
    S* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }

  // Scenes, by build index. The registry is process-wide (SceneRegistry).
  static void registerScene(int index, std::string name, SceneBuilder build);
  static bool sceneRegistered(int index);
  // Asks for a load; it happens at the start of the next frame.
  void loadScene(int index);
  // Loads at once (start-up and tests).
  void loadSceneNow(int index);
  int activeScene() const { return activeScene_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // Objects. Inside a scene builder, creation steps wait until the builder has finished.
  Object* create(std::string name, Object* parent = nullptr);
  // A template object: never ticked, never created; cloned with instantiate.
  Object* createTemplate(std::string name);
  // Deep copy of a template (or any object). Clones of active templates run their creation steps
  // inside this call. References into the copied hierarchy point at the copies.
  Object* instantiate(const Object& tmpl, Object* parent = nullptr);
  Object* instantiate(const Object& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Deferred to the end of the frame.
  void destroy(Object* o);
  // Root object by name (first found), skipping templates.
  Object* find(const std::string& nameOrPath) const;
  Object* findById(int id) const;
  // Live objects of the scene in creation order (templates excluded).
  const std::vector<Object*>& objects() const { return objects_; }
  std::vector<Object*> roots() const;
  // Template cache of the Resources registry.
  Object* cachedTemplate(const std::string& name) const;
  void cacheTemplate(const std::string& name, Object* t) { templateCache_[name] = t; }
  // Deletes a template that failed to build (it must not be cached or cloned from).
  void discardTemplate(Object* t);

  // Runs a scene builder in build mode (creation steps after it returns). Used by scene loads and tests.
  void build(const SceneBuilder& b);

  // Frames.
  void frame();
  void run(int frames);
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Real frame duration for windowed runs (seconds); ignored when fixedFrames is set.
  void setMeasuredFrameDuration(double d) { measuredDt_ = d; }
  void setFrameDuration(double d) { cfg_.frameDuration = d; }

  // Time.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inPhysics_ ? fixedDeltaTime() : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // The frame's scaled duration, also while a physics step runs.
  float frameDeltaTime() const { return deltaTime_; }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  // Frames of the game; a held frame is not one of them.
  int64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysics_; }

  // Step timing for --profile (seconds per step, summed over frames).
  struct Profile {
    double steps[kFrameStepCount] = {};
    int64_t frames = 0;
    double seconds(FrameStep s) const { return steps[static_cast<int>(s)]; }
  };
  void setProfiling(bool on) { profiling_ = on; }
  const Profile& profile() const { return profile_; }

  // Watched objects (Object::watchMoves) moved since the last clearMoved, each once.
  const std::vector<Object*>& movedObjects() const { return moved_; }
  void clearMoved();

  // Internal, used by objects, components and routines.
  void componentAttached(Component* c);
  void objectActivated(Object* o);
  void objectDeactivated(Object* o);
  void componentEnabled(Component* c);
  RoutineHandle start(Component* owner, Routine r);
  void stopRoutinesOf(Component* c);
  void stopRoutinesUnder(Object* o);

 private:
  void runCreation(const std::vector<Object*>& order);
  void createObject(Object* o);
  void enableObject(Object* o);
  // The frame's steps.
  double rawFrameDuration() const;  // the frame's length before the time scale, bounded
  double advanceClock();            // returns the frame's scaled length
  void runPendingSceneLoad();
  void runPendingFirstFrames();
  void runPhysicsSteps(double scaledFrame);
  bool held() const;
  void heldFrame();
  void runEveryFrameSteps();
  // Calls `hook` on every enabled component of an active object that has had its first frame.
  void tickComponents(const std::vector<Component*>& list, void (Component::*hook)());
  void runEndOfFrame();

  void doSceneLoad(int index);
  void flushDestroys();
  void deleteSubtree(Object* o);
  Object* cloneTree(const Object& src, Object* parent, std::map<const Tracked*, Tracked*>& map,
                    std::vector<Object*>& made);
  void collectActiveSubtree(Object* o, std::vector<Object*>& out);

  EngineConfig cfg_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<Object*> objects_;               // live scene objects, creation order
  std::vector<Object*> templates_;             // template roots and their subtrees
  std::map<std::string, Object*> templateCache_;
  std::vector<Component*> physicsStepped_;     // those of them with a physics step, in that order
  std::vector<Component*> frameStepped_;       // those with an every-frame step
  std::vector<Component*> pendingFirst_;
  std::vector<Object*> destroyQueue_;
  std::vector<Object*> moved_;
  RoutineScheduler routines_;
  bool buildMode_ = false;
  std::vector<Object*> builtObjects_;
  int nextId_ = 1;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  bool quit_ = false;
  bool dirtyLists_ = false;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double accumulator_ = 0.0;
  double measuredDt_ = 1.0 / 60.0;
  int64_t frameCount_ = 0;
  bool inPhysics_ = false;
  bool profiling_ = false;
  Profile profile_;
};

// Shortcuts for game code.
namespace Time {
inline float deltaTime() { return Engine::get().deltaTime(); }
inline float fixedDeltaTime() { return Engine::get().fixedDeltaTime(); }
inline double time() { return Engine::get().time(); }
inline float timeScale() { return Engine::get().timeScale(); }
inline void setTimeScale(float s) { Engine::get().setTimeScale(s); }
}  // namespace Time

}  // namespace rp
