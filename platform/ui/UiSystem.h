#pragma once
// Runs the UI in the frame loop: at the input step it advances rp::Input, presses and clicks
// buttons and hands touches to the joystick; drawUi() is the overlay drawer that draws every
// active canvas after the 3D pass, batched into one draw call.
//
// Add it after the system that pumps the window's events, so touches reach the same frame.
#include <functional>
#include <map>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBatch.h"

namespace rp {

class UiSystem final : public EngineSystem {
 public:
  // A new engine starts with no touches or keys left over from an earlier one.
  UiSystem();
  void input() override;
  void sceneUnloading() override;

  // The overlay drawer: register it with the renderer. Needs a current GL context.
  void drawUi(int drawableW, int drawableH);
  // The quads drawUi() would draw, without GL (tests, inspection).
  const UiBatch& buildBatch();
  int lastDrawCalls() const { return lastDrawCalls_; }
  size_t lastQuadCount() const { return lastQuads_; }

  // While `blocked` returns true no touch reaches the UI (something covers it all).
  void setInputBlocker(std::function<bool()> blocked) { blocker_ = std::move(blocked); }

  // The button a screen point would press: the nearest Button at or above the top-most hit.
  static Button* buttonAt(Vec2 screenPoint);

 private:
  std::map<int, Ref<Button>> presses_;     // finger id -> button it went down on
  std::map<int, Ref<Joystick>> sticks_;    // finger id -> joystick it holds
  std::function<bool()> blocker_;
  UiBatch batch_;
  int lastDrawCalls_ = 0;
  size_t lastQuads_ = 0;
};

}  // namespace rp
