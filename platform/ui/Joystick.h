#pragma once
// The floating on-screen stick. Its rectangle is the area where a finger may put it down; it
// appears where the finger lands (unless a UI element above it takes the touch, a button say) and
// follows the finger until it lifts. On a desktop the arrow keys and WASD push it too.
//
// Deflection, in order: finger offset over the ring's radius plus the keys, capped at length 1;
// zero below the dead zone; the axis option zeroes the other axis; snapping turns an axis into
// -1, 0 or 1 (with both axes in use, the stick reads as one of eight directions).
#include <string>

#include "platform/ui/Graphic.h"

namespace rp {

class Joystick final : public Graphic {
  RP_COMPONENT(Joystick)
 public:
  enum class Axis { Both, Horizontal, Vertical };

  float handleRange = 1.0f;        // how far the knob is drawn, in ring radii
  float deadZone = 0.0f;           // deflections shorter than this read as zero
  Axis axisOptions = Axis::Both;
  bool snapX = false;
  bool snapY = false;
  bool useKeyboard = true;
  float backgroundSize = 300.0f;   // ring diameter, canvas units
  float handleSize = 130.0f;       // knob diameter, canvas units
  std::string ringSprite = "joystick_ring";
  std::string knobSprite = "joystick_knob";

  // Zero while the stick's object is inactive or the component disabled.
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  Vec2 Direction() const;

  // Tests: stands for the finger's deflection (still goes through dead zone, axes and snap).
  void setTestInput(float x, float y);
  void clearTestInput();

  // A finger holds it now.
  bool touching() const { return finger_ >= 0; }
  int fingerId() const { return finger_; }
  Vec2 center() const { return center_; }

  // Driven by the UI system, screen pixels.
  void beginTouch(int fingerId, Vec2 position);
  void moveTouch(Vec2 position);
  void endTouch();

  void draw(UiBatch& batch, const UiFrame& frame) override;
  void onDisable() override { endTouch(); }
  void fields(Fields& f) override;

 private:
  Vec2 rawInput() const;
  int finger_ = -1;
  Vec2 center_{0.0f};
  float radiusPx_ = 1.0f;
  Vec2 touchRaw_{0.0f};
  bool testActive_ = false;
  Vec2 test_{0.0f};
};

}  // namespace rp
