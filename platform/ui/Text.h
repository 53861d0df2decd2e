#pragma once
// A text label in the object's rectangle. Outline and shadow keep it readable over the 3D scene.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiAtlas.h"

namespace rp {

class Text final : public Graphic {
  RP_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 40.0f) : Text() {
    text_ = std::move(s);
    fontSize = size;
  }

  const std::string& text() const { return text_; }
  void setText(std::string s) { text_ = std::move(s); }

  float fontSize = 40.0f;  // canvas units
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool outline = false;
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 3.0f;  // canvas units
  bool shadow = false;
  Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 shadowOffset{3.0f, -3.0f};  // canvas units

  void draw(UiBatch& batch, const UiFrame& frame) override;
  void fields(Fields& f) override;

 private:
  TextStyle style() const;
  std::string text_;
};

}  // namespace rp
