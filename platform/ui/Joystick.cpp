/*
 * Turns a finger's offset, or a test value in its place, plus the keys into a direction, and draws
 * the ring and knob while a finger holds the stick. beginTouch() fixes the centre and pixel radius
 * that moveTouch() measures against, and endTouch() clears the finger and its deflection.
 * Direction() is worked out afresh on each call, while draw() shows the finger's own deflection,
 * without keys, dead zone or snapping.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBatch.h"

namespace rp {

namespace {
Vec2 capLength(Vec2 v) {
  float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

// With both axes live, an axis snaps to its sign within 67.5 degrees of it, giving eight directions.
float snapAxis(float value, float other, bool bothAxes) {
  if (value == 0.0f) return 0.0f;
  float sign = value > 0.0f ? 1.0f : -1.0f;
  if (!bothAxes) return sign;
  // 0.4142 is tan(22.5 degrees). For (1, 0.3), x snaps to 1, but 0.3 is below 0.414, so y becomes
  // 0 and the result is a pure right.
  return std::abs(value) > std::abs(other) * 0.414213562f ? sign : 0.0f;
}

float keyAxis(SDL_Scancode plusA, SDL_Scancode plusB, SDL_Scancode minusA, SDL_Scancode minusB) {
  float v = 0.0f;
  if (Input::key(plusA) || Input::key(plusB)) v += 1.0f;
  if (Input::key(minusA) || Input::key(minusB)) v -= 1.0f;
  return v;
}
}  // namespace

Vec2 Joystick::rawInput() const {
  // Test input replaces the finger only; held keys are still added to it.
  Vec2 v = testActive_ ? test_ : touchRaw_;
  if (useKeyboard)
    v += Vec2(keyAxis(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D, SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
              keyAxis(SDL_SCANCODE_UP, SDL_SCANCODE_W, SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
  // Right and up together add to (1, 1), which the cap brings to about (0.71, 0.71).
  return capLength(v);
}

Vec2 Joystick::Direction() const {
  if (!isActiveAndEnabled()) return Vec2(0.0f);
  Vec2 v = rawInput();
  // The dead zone looks at the whole vector before an axis is dropped: with 0.5, a push of (0.3,
  // 0.6) passes, and Horizontal then reads 0.3.
  if (glm::length(v) < deadZone) v = Vec2(0.0f);
  if (axisOptions == Axis::Horizontal) v.y = 0.0f;
  if (axisOptions == Axis::Vertical) v.x = 0.0f;
  bool both = axisOptions == Axis::Both;
  // Both snaps read v, not out, so snapping x cannot change the comparison for y.
  Vec2 out = v;
  if (snapX) out.x = snapAxis(v.x, v.y, both);
  if (snapY) out.y = snapAxis(v.y, v.x, both);
  return out;
}

void Joystick::setTestInput(float x, float y) {
  testActive_ = true;
  test_ = Vec2(x, y);
}

void Joystick::clearTestInput() {
  testActive_ = false;
  test_ = Vec2(0.0f);
}

void Joystick::beginTouch(int fingerId, Vec2 position) {
  finger_ = fingerId;
  center_ = position;
  touchRaw_ = Vec2(0.0f);
  float scale = 1.0f;
  if (auto f = uiFrameOf(object())) scale = 0.5f * (std::abs(f->scale.x) + std::abs(f->scale.y));
  // At least one pixel, so that moveTouch() never divides by zero under a zero scale.
  radiusPx_ = std::max(backgroundSize * 0.5f * scale, 1.0f);
}

void Joystick::moveTouch(Vec2 position) {
  if (finger_ < 0) return;
  touchRaw_ = capLength((position - center_) / radiusPx_);
}

void Joystick::endTouch() {
  finger_ = -1;
  touchRaw_ = Vec2(0.0f);
}

void Joystick::draw(UiBatch& batch, const UiFrame& frame) {
  if (finger_ < 0) return;
  UiAtlas& atlas = UiAtlas::get();
  float scale = 0.5f * (std::abs(frame.scale.x) + std::abs(frame.scale.y));
  Vec4 c = drawColor();
  if (const SpriteInfo* ring = atlas.sprite(ringSprite)) {
    Vec2 r(backgroundSize * 0.5f * scale);
    batch.quad(center_ - r, center_ + r, ring->uvMin, ring->uvMax, c);
  }
  if (const SpriteInfo* knob = atlas.sprite(knobSprite)) {
    Vec2 at = center_ + touchRaw_ * radiusPx_ * handleRange;
    Vec2 r(handleSize * 0.5f * scale);
    batch.quad(at - r, at + r, knob->uvMin, knob->uvMax, c);
  }
}

void Joystick::fields(Fields& f) {
  f("handleRange", handleRange);
  f("deadZone", deadZone);
  f("axisOptions", axisOptions);
  f("snapX", snapX);
  f("snapY", snapY);
  graphicFields(f);
  Vec2 d = Direction();
  f("direction", d);
}

}  // namespace rp
