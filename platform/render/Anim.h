#pragma once
// Procedural motion curves: plain maths, no state. The motion components feed them a phase or time.
namespace rp::anim {

// A walk step: limbs swing opposite each other. Angles in degrees about the limb's side axis
// (positive swings forward); `bob` is the body's lift in units.
struct WalkPose {
  float leftLeg = 0.0f;
  float rightLeg = 0.0f;
  float leftArm = 0.0f;
  float rightArm = 0.0f;
  float bob = 0.0f;
};

// phase: in cycles (one full left-right stride per 1.0). amount: 0 (standing) .. 1 (full stride),
// scaling the swing so that a slow walk swings less.
WalkPose walkCycle(float phase, float amount, float legSwing = 35.0f, float armSwing = 30.0f,
                   float bobHeight = 0.06f);

// How far the walk phase advances in dt at a given ground speed (strides of `strideLength` units).
float walkPhaseStep(float speed, float dt, float strideLength = 1.2f);

// Gentle up-down float: height * sin(2 pi t / period).
float bob(float t, float period, float height);

// Bouncing ball: 0 at the ground, `height` at the top of each hop; never negative.
float bounce(float t, float period, float height);

// Scale pulse for HUD pops: 1 at rest, rising to 1 + amount and back over `period`.
float pulse(float t, float period, float amount);

// Chest lid: angle in degrees over time since opening started; eases out past the target and
// settles back to `openAngle` after `duration`. t <= 0 is closed, t >= duration is open.
float lidOpen(float t, float duration, float openAngle);

}  // namespace rp::anim
