/*
 * Turns a button's pressed and interactable flags into a tint on one graphic, reapplied on every
 * change that gets through. click() runs the handler without touching either flag.
 */
#include "platform/ui/Button.h"

namespace rp {

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Dropping the hold here means that a later setInteractable(true) shows the normal colour, not
  // an old press.
  if (!on) pressed_ = false;
  applyTint();
}

void Button::setPressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  applyTint();
}

void Button::onDisable() {
  pressed_ = false;
  applyTint();
}

void Button::applyTint() {
  Graphic* g = graphic();
  if (!g) return;
  g->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

bool Button::click() {
  if (!clickable() || !onClick) return false;
  // The handler may destroy this button or load a scene: copy it first.
  auto handler = onClick;
  handler();
  return true;
}

void Button::fields(Fields& f) {
  f("interactable", interactable_);
  f("targetGraphic", targetGraphic);
}

}  // namespace rp
