#pragma once
// A sprite drawn in the object's rectangle, tinted by its colour. No sprite draws a plain rectangle.
#include <string>

#include "platform/ui/Graphic.h"

namespace rp {

class Image final : public Graphic {
  RP_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced };

  Image() = default;
  explicit Image(std::string spriteName, Vec4 c = Vec4(1.0f)) : sprite_(std::move(spriteName)) { color = c; }

  const std::string& sprite() const { return sprite_; }
  void setSprite(const std::string& name) { sprite_ = name; }

  // Simple stretches the sprite over the rectangle (or fits it, keeping its aspect); Sliced keeps
  // the sprite's nine-slice border at its size (times pixelsPerUnit) and stretches the middle.
  Type type = Type::Simple;
  bool preserveAspect = false;
  float pixelsPerUnit = 1.0f;

  void draw(UiBatch& batch, const UiFrame& frame) override;
  void fields(Fields& f) override;

 private:
  std::string sprite_;
};

}  // namespace rp
