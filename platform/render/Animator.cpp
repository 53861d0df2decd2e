/*
 * Moves objects and calls handlers frame by frame, under the control of an Animator's named flags.
 * Each motion asks driven() whether it should run and step() how much time has passed, then
 * advances its own clock. The walk, lid and bounce motions note a rest pose once and write every
 * frame's pose as that rest plus a curve from anim, so errors don't build up. The event player
 * moves no object: it fires the handlers whose times its clock has just crossed.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Anim.h"

namespace rp {

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::getInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

// A missing or disabled Animator means normal speed, not a halt; a speed of 0 is what freezes the
// motions.
float AnimatorMotion::step() const {
  Animator* a = animator();
  float speed = a && a->enabled() ? a->speed : 1.0f;
  return Time::deltaTime() * speed;
}

// Without a parameter the motion always runs. With one, it needs an Animator whose flag is set,
// though that Animator need not be enabled.
bool AnimatorMotion::driven() const {
  if (parameter.empty()) return true;
  Animator* a = animator();
  return a && a->getBool(parameter);
}

// ---- WalkCycle ----

void WalkCycle::capture() {
  Object* limbs[4] = {leftLeg.get(), rightLeg.get(), leftArm.get(), rightArm.get()};
  // A limb that is not set gets the identity as its rest, and capture happens once, so a limb
  // assigned later swings from the identity and not from its own pose.
  for (int i = 0; i < 4; ++i) rest_[i] = limbs[i] ? limbs[i]->localRotation() : identityQuat();
  if (body) bodyRest_ = body->localPosition();
  captured_ = true;
}

void WalkCycle::onFirstFrame() {
  if (!captured_) capture();
}

void WalkCycle::onFrame() {
  if (!captured_) capture();
  float dt = step();
  // Ease in and out of the stride rather than snapping.
  float target = driven() ? 1.0f : 0.0f;
  // The amount moves by 6 per second, so a full ease in or out takes about a sixth of a second.
  float rate = 6.0f * dt;
  amount_ = amount_ < target ? std::min(target, amount_ + rate) : std::max(target, amount_ - rate);
  // One phase cycle holds two steps, hence the half: 2 strides per second make one cycle per
  // second. The phase stands still once the swing has faded out.
  if (amount_ > 0.0f) phase_ = std::fmod(phase_ + stridesPerSecond * 0.5f * dt, 1.0f);
  anim::WalkPose pose = anim::walkCycle(phase_, amount_, legSwing, armSwing, bobHeight);
  Object* limbs[4] = {leftLeg.get(), rightLeg.get(), leftArm.get(), rightArm.get()};
  float angles[4] = {pose.leftLeg, pose.rightLeg, pose.leftArm, pose.rightArm};
  for (int i = 0; i < 4; ++i)
    if (limbs[i])
      limbs[i]->setLocalRotation(rest_[i] * glm::angleAxis(angles[i] * kDeg2Rad, vec::right));
  if (body) body->setLocalPosition(bodyRest_ + Vec3(0.0f, pose.bob, 0.0f));
}

void WalkCycle::fields(Fields& f) {
  f("parameter", parameter);
  f("leftLeg", leftLeg);
  f("rightLeg", rightLeg);
  f("leftArm", leftArm);
  f("rightArm", rightArm);
  f("body", body);
  f("stridesPerSecond", stridesPerSecond);
  f("legSwing", legSwing);
  f("armSwing", armSwing);
  f("bobHeight", bobHeight);
}

// ---- LidOpen ----

void LidOpen::onFirstFrame() {
  if (lid && !captured_) {
    rest_ = lid->localRotation();
    captured_ = true;
  }
}

void LidOpen::onFrame() {
  if (!lid) return;
  if (!captured_) onFirstFrame();
  float dt = step();
  if (driven()) {
    // Holding the clock at the duration lets closing begin at once, however long the lid stood
    // open. With a duration of 0.5 it is shut 0.25 seconds later.
    t_ = std::min(t_ + dt, duration);
    angle_ = anim::lidOpen(t_, duration, openAngle);
  } else {
    // Closing plays at twice the speed along a plain line back to rest.
    t_ = std::max(t_ - 2.0f * dt, 0.0f);
    angle_ = duration > 0.0f ? openAngle * (t_ / duration) : 0.0f;
  }
  lid->setLocalRotation(rest_ * glm::angleAxis(angle_ * kDeg2Rad, normalized(axis)));
}

void LidOpen::fields(Fields& f) {
  f("parameter", parameter);
  f("lid", lid);
  f("axis", axis);
  f("openAngle", openAngle);
  f("duration", duration);
}

// ---- Bounce ----

void Bounce::onFirstFrame() {
  if (captured_) return;
  restPos_ = object().localPosition();
  restScale_ = object().localScale();
  captured_ = true;
}

void Bounce::onFrame() {
  if (!captured_) onFirstFrame();
  bool on = driven();
  bool wasRunning = running_;
  // A one-shot runs to its end even if the flag drops midway; otherwise the motion follows the
  // flag and restarts its clock at each change.
  if (once) {
    if (on && !running_) {
      running_ = true;
      t_ = 0.0f;
    }
  } else if (on != running_) {
    running_ = on;
    t_ = 0.0f;
  }
  if (running_) t_ += step();
  if (running_ && once && t_ >= period) {
    running_ = false;
    t_ = 0.0f;
    // Clearing the flag keeps the next frame from starting the motion again. With no parameter
    // there is nothing to clear, so it repeats.
    if (Animator* a = animator(); a && !parameter.empty()) a->setBool(parameter, false);
  }
  // Idle, the object is left alone so that other code may move it.
  if (!running_ && !wasRunning) return;
  // On the frame it stops, the object is still written once, which puts it back at rest.
  float k = running_ ? t_ : 0.0f;
  switch (mode) {
    case Mode::Pop:
      object().setLocalScale(restScale_ * (running_ ? anim::pulse(k, period, amount) : 1.0f));
      break;
    case Mode::Hop:
      object().setLocalPosition(restPos_ + Vec3(0.0f, running_ ? anim::bounce(k, period, amount) : 0.0f, 0.0f));
      break;
    case Mode::Bob:
      object().setLocalPosition(restPos_ + Vec3(0.0f, running_ ? anim::bob(k, period, amount) : 0.0f, 0.0f));
      break;
  }
}

void Bounce::fields(Fields& f) {
  f("parameter", parameter);
  f("mode", mode);
  f("period", period);
  f("amount", amount);
  f("once", once);
}

// ---- AnimEvents ----

void AnimEvents::add(float time, Component* target, std::string handler) {
  // The three lists are parallel: entry i of each describes one event.
  times.push_back(time);
  targets.emplace_back(target);
  handlers.push_back(std::move(handler));
}

void AnimEvents::start() {
  playing_ = true;
  t_ = 0.0f;
  // Events at the clip's first moment fire on its first step.
  fire(-1.0f, 0.0f);
}

void AnimEvents::onEnable() {
  if (parameter.empty()) start();
}

// The window leaves out its start and includes its end, so steps that meet at a time fire its
// event once. Events go in list order, not time order. False means a handler left this component
// inactive, and the caller must stop.
bool AnimEvents::fire(float from, float to) {
  size_t n = std::min({times.size(), handlers.size(), targets.size()});
  for (size_t i = 0; i < n; ++i) {
    if (!(times[i] > from && times[i] <= to)) continue;
    Component* c = targets[i].get();
    if (!c) continue;
    if (!c->handle(handlers[i]))
      log("animation event '" + handlers[i] + "' on " + object().path() + ": " + c->typeName() + " has no such handler");
    if (!isActiveAndEnabled()) return false;
  }
  return true;
}

void AnimEvents::onFrame() {
  if (!parameter.empty()) {
    bool on = driven();
    bool rising = on && !wasOn_;
    wasOn_ = on;
    if (rising) {
      start();
      // start() does not pass on the result of its own events, so the state is checked again here.
      if (!isActiveAndEnabled()) return;
    }
  }
  if (!playing_) return;
  float dt = step();
  if (dt <= 0.0f) return;
  float from = t_;
  float to = t_ + dt;
  if (to < length) {
    // The clock moves before the handlers run, so a restart made by one of them is not
    // overwritten.
    t_ = to;
    fire(from, to);
    return;
  }
  // The clip ends in this step: fire up to its end, then start over or stop.
  if (!fire(from, length)) return;
  if (loop && length > 0.0f) {
    // With length 1, a step from 0.9 to 1.2 fires the events up to 1, then those from 0 through
    // 0.2. Starting the window at -1 takes in events at time 0.
    t_ = std::fmod(to - length, length);
    fire(-1.0f, t_);
  } else {
    t_ = length;
    playing_ = false;
  }
}

void AnimEvents::fields(Fields& f) {
  f("parameter", parameter);
  f("length", length);
  f("loop", loop);
  f("times", times);
  f("handlers", handlers);
  f("targets", targets);
}

}  // namespace rp
