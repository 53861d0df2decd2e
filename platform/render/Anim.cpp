/*
 * Turns a phase or a time into angles, offsets and scales with sines and one cubic. Nothing is
 * kept between calls, so the caller owns the clock, and a zero or negative period or stride length
 * gives a resting value instead of a division by zero.
 */
#include "platform/render/Anim.h"

#include <algorithm>
#include <cmath>

namespace rp::anim {
namespace {
constexpr float kTwoPi = 6.28318530718f;
}

WalkPose walkCycle(float phase, float amount, float legSwing, float armSwing, float bobHeight) {
  float a = std::clamp(amount, 0.0f, 1.0f);
  float s = std::sin(phase * kTwoPi);
  WalkPose p;
  p.leftLeg = legSwing * a * s;
  p.rightLeg = -p.leftLeg;
  // Arms swing against the leg on their own side.
  p.leftArm = -armSwing * a * s;
  p.rightArm = -p.leftArm;
  // Two lifts per stride, one per footfall.
  p.bob = bobHeight * a * std::fabs(std::sin(phase * kTwoPi));
  return p;
}

float walkPhaseStep(float speed, float dt, float strideLength) {
  if (strideLength <= 0.0f) return 0.0f;
  return std::fabs(speed) * dt / strideLength;
}

float bob(float t, float period, float height) {
  if (period <= 0.0f) return 0.0f;
  return height * std::sin(kTwoPi * t / period);
}

float bounce(float t, float period, float height) {
  if (period <= 0.0f) return 0.0f;
  return height * std::fabs(std::sin(0.5f * kTwoPi * t / period));
}

float pulse(float t, float period, float amount) {
  if (period <= 0.0f) return 1.0f;
  // Only the fraction of the period counts, so the pulse repeats: t at 1.5 periods gives u = 0.5,
  // the peak of 1 + amount.
  float u = t / period - std::floor(t / period);
  return 1.0f + amount * std::sin(0.5f * kTwoPi * u);
}

float lidOpen(float t, float duration, float openAngle) {
  if (t <= 0.0f || duration <= 0.0f) return t > 0.0f ? openAngle : 0.0f;
  if (t >= duration) return openAngle;
  // Back-out easing: overshoots by about 10 % and comes back.
  float u = t / duration - 1.0f;
  const float k = 1.70158f;
  // At u = -1 the terms cancel to 0, and at u = 0 they leave 1. Halfway, u = -0.5 gives about
  // 1.09, so a 90 degree lid stands near 98.
  float e = 1.0f + (k + 1.0f) * u * u * u + k * u * u;
  return openAngle * e;
}

}  // namespace rp::anim
