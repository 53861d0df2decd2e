#pragma once
// Something the UI draws in its object's rectangle. Graphics are what the UI raycast hits.
#include "platform/ui/RectTransform.h"

namespace rp {

class UiBatch;

class Graphic : public Component {
 public:
  Vec4 color{1.0f};
  // Hit by the UI raycast (so it takes touches away from what lies below it).
  bool raycastTarget = true;

  // The colour drawn: color times the tint a Button puts on its target graphic.
  Vec4 drawColor() const { return color * tint_; }
  void setTint(Vec4 t) { tint_ = t; }
  Vec4 tint() const { return tint_; }

  virtual void draw(UiBatch& batch, const UiFrame& frame) = 0;
  // Whether a screen point hits this graphic, given its frame. The rectangle by default.
  virtual bool hit(const UiFrame& frame, Vec2 screenPoint) const { return frame.screenRect().contains(screenPoint); }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  void graphicFields(Fields& f);

 private:
  Vec4 tint_{1.0f};
};

}  // namespace rp
