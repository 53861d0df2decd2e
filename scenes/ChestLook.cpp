/*
 * Both looks turn animator state into transforms, frame by frame. Each has its own clock t_,
 * advanced by step(), and works the pose out afresh from it, so nothing drifts. onEnable puts
 * clock and pose back to the start; onFrame then chooses between the waiting pose and the running
 * motion.
 */
#include "scenes/ChestLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Anim.h"

namespace scenes {

void CofreLook::onEnable() {
  t_ = 0.0f;
  opening_ = false;
  if (rp::Animator* a = animator()) a->setBool(parameter, false);
  if (tapa) tapa->setLocalRotation(rp::identityQuat());
  if (cuerpo) cuerpo->setLocalRotation(rp::identityQuat());
}

void CofreLook::onFrame() {
  t_ += step();
  if (!driven()) {
    // A shake that grows while the chest waits to open.
    float amp = shakeMax * std::min(1.0f, 0.25f + t_ / 1.5f);
    // With shakeMax at 9, amp starts at 2.25 degrees and reaches 9 at t_ = 1.125, where 0.25 +
    // 0.75 meets the cap.
    float a = amp * std::sin(2.0f * float(M_PI) * shakeHz * t_);
    if (cuerpo) cuerpo->setLocalEulerAngles({0.0f, 0.0f, a});
    return;
  }
  if (cuerpo) cuerpo->setLocalRotation(rp::identityQuat());
  // The lid's clock restarts at the moment "abrir" goes up.
  if (!opening_) {
    opening_ = true;
    t_ = 0.0f;
  }
  if (tapa) tapa->setLocalRotation(glm::angleAxis(rp::anim::lidOpen(t_, duration, openAngle) * rp::kDeg2Rad, rp::vec::right));
}

void CofreLook::fields(rp::Fields& f) {
  f("parameter", parameter);
  f("cuerpo", cuerpo);
  f("tapa", tapa);
  f("openAngle", openAngle);
  f("duration", duration);
  f("shakeHz", shakeHz);
  f("shakeMax", shakeMax);
}

// The rest pose is read once only: onEnable shrinks the object to a thousandth, and a second
// reading would take that for its rest scale.
void RevealLook::capture() {
  if (captured_) return;
  restPos_ = object().localPosition();
  restScale_ = object().localScale();
  captured_ = true;
}

void RevealLook::onEnable() {
  capture();
  t_ = 0.0f;
  object().setLocalScale(restScale_ * 0.001f);
  object().setLocalPosition(restPos_);
}

void RevealLook::onFrame() {
  capture();
  rp::Animator* a = animator();
  if (!a || a->getInteger("estado") != 2) {
    // Still inside the closed chest.
    t_ = 0.0f;
    object().setLocalScale(restScale_ * 0.001f);
    object().setLocalPosition(restPos_);
    object().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    return;
  }
  t_ += step();
  float u = riseTime > 0.0f ? std::min(1.0f, t_ / riseTime) : 1.0f;
  // Eases out: halfway through the rise, u = 0.5 gives e = 0.75, so it starts fast and settles
  // gently.
  float e = 1.0f - (1.0f - u) * (1.0f - u);
  object().setLocalScale(restScale_ * std::max(0.001f, e));
  object().setLocalPosition(restPos_ + rp::Vec3(0.0f, rise * e + rp::anim::bob(t_, 1.6f, 0.06f) * u, 0.0f));
  object().setLocalEulerAngles({0.0f, 180.0f + turnSpeed * std::max(0.0f, t_ - riseTime), 0.0f});
}

void RevealLook::fields(rp::Fields& f) {
  f("rise", rise);
  f("riseTime", riseTime);
  f("turnSpeed", turnSpeed);
}

}  // namespace scenes
