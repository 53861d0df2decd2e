#pragma once
// A pressable UI element. A touch that goes down on it (on its graphic or on a child's) presses it;
// lifting the finger over it again clicks. Clicks need the button active, enabled and interactable.
// Its target graphic (by default the first graphic on its object) is tinted by state.
#include <functional>

#include "platform/ui/Graphic.h"

namespace rp {

class Button final : public Component {
  RP_COMPONENT(Button)
 public:
  Button() = default;
  explicit Button(std::function<void()> handler) : onClick(std::move(handler)) {}

  std::function<void()> onClick;
  Ref<Graphic> targetGraphic;
  Vec4 normalColor{1.0f};
  Vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  Vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Held down by a finger that is over it now.
  bool pressed() const { return pressed_; }
  // Whether it would take a click now.
  bool clickable() const { return interactable_ && isActiveAndEnabled(); }
  // Clicks it as a finger would: runs onClick only when clickable. Returns whether it ran.
  bool click();

  void onEnable() override { applyTint(); }
  void onDisable() override;
  void fields(Fields& f) override;

  // Driven by the UI system.
  void setPressed(bool on);
  void applyTint();

 private:
  Graphic* graphic() const;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace rp
