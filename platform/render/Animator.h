#pragma once
// Animation control: an Animator holds named bool and integer parameters and a playback speed; the
// motion components (WalkCycle, LidOpen, Bounce) read the nearest Animator at or above their object
// and move child objects procedurally.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace rp {

class Animator : public Component {
  RP_COMPONENT(Animator)
 public:
  float speed = 1.0f;  // playback speed of every motion driven by this animator

  void setBool(const std::string& name, bool v) { bools_[name] = v; }
  bool getBool(const std::string& name) const;
  void setInteger(const std::string& name, int v) { ints_[name] = v; }
  int getInteger(const std::string& name) const;

  void fields(Fields& f) override { f("speed", speed); }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
};

// Base of the motions: finds the animator, gives the scaled step, and whether its bool is on.
class AnimatorMotion : public Component {
 public:
  std::string parameter;  // bool parameter that drives the motion; empty = always on

 protected:
  Animator* animator() const { return object().getComponentInParent<Animator>(); }
  // Frame step in scaled seconds times the animator's speed.
  float step() const;
  bool driven() const;
};

// Swings the legs and arms about their local x axis while the bool parameter is true, lifting the
// body with each step; eases back to the rest pose when it goes false.
class WalkCycle : public AnimatorMotion {
  RP_COMPONENT(WalkCycle)
 public:
  Ref<Object> leftLeg, rightLeg, leftArm, rightArm, body;
  float stridesPerSecond = 2.2f;
  float legSwing = 35.0f;
  float armSwing = 30.0f;
  float bobHeight = 0.06f;

  WalkCycle() { parameter = "walk"; }
  void onFirstFrame() override;
  void onFrame() override;
  void fields(Fields& f) override;

  float phase() const { return phase_; }
  float amount() const { return amount_; }

 private:
  void capture();
  Quat rest_[4]{};
  Vec3 bodyRest_{0.0f};
  bool captured_ = false;
  float phase_ = 0.0f;
  float amount_ = 0.0f;
};

// Opens a lid (rotation about a local axis, with a little overshoot) when the bool parameter turns
// true; closes it again, more quickly, when it turns false.
class LidOpen : public AnimatorMotion {
  RP_COMPONENT(LidOpen)
 public:
  Ref<Object> lid;
  Vec3 axis{1.0f, 0.0f, 0.0f};
  float openAngle = -110.0f;
  float duration = 0.6f;

  LidOpen() { parameter = "open"; }
  void onFirstFrame() override;
  void onFrame() override;
  void fields(Fields& f) override;

  float angle() const { return angle_; }
  bool fullyOpen() const { return t_ >= duration; }

 private:
  Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  bool captured_ = false;
  float t_ = 0.0f;
  float angle_ = 0.0f;
};

// Bounces the object itself: a scale pop, a hop or a gentle bob, on while the bool parameter is true
// (always when it is empty). With `once`, each time the parameter turns true one cycle plays and the
// parameter is cleared again.
class Bounce : public AnimatorMotion {
  RP_COMPONENT(Bounce)
 public:
  enum class Mode { Pop, Hop, Bob };
  Mode mode = Mode::Pop;
  float period = 0.4f;
  float amount = 0.25f;  // Pop: extra scale; Hop and Bob: height in units
  bool once = false;

  void onFirstFrame() override;
  void onFrame() override;
  void fields(Fields& f) override;

 private:
  Vec3 restPos_{0.0f};
  Vec3 restScale_{1.0f};
  bool captured_ = false;
  bool running_ = false;
  float t_ = 0.0f;
};

// A clip's timeline of events: it starts each time its object is enabled (no parameter) or its bool
// parameter turns true, runs `length` seconds (scaled, times the animator's speed) and, as each event's
// moment passes, calls the event's handler by name on its target. With `loop` it starts over at the end.
// Handlers are names so that a cloned template's events call the copies.
class AnimEvents : public AnimatorMotion {
  RP_COMPONENT(AnimEvents)
 public:
  float length = 1.0f;
  bool loop = false;
  std::vector<float> times;
  std::vector<std::string> handlers;
  std::vector<Ref<Component>> targets;

  // Adds an event at `time` seconds into the clip.
  void add(float time, Component* target, std::string handler);
  bool playing() const { return playing_; }
  float time() const { return t_; }

  void onEnable() override;
  void onFrame() override;
  void fields(Fields& f) override;

 private:
  void start();
  // Calls the events whose moment lies in (from, to]; false when one of them switched this clip off.
  bool fire(float from, float to);
  bool playing_ = false;
  bool wasOn_ = false;
  float t_ = 0.0f;
};

}  // namespace rp
