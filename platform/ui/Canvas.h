#pragma once
// The root of a UI tree. Its rectangle covers the screen, measured in canvas units that scale with
// the screen: a design made at the reference resolution fits any screen, matching its width
// (match = 0), its height (match = 1) or a blend of the two (logarithmic, so that halving one side
// and doubling the other cancel out at 0.5).
#include <vector>

#include "platform/ui/RectTransform.h"

namespace rp {

class Canvas final : public Component {
  RP_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float match = 0.5f;
  // Canvases draw in increasing order (ties: creation order); later ones are on top.
  int sortOrder = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float scaleFactor(Vec2 screen) const;
  float scaleFactor() const;
  // The canvas's own frame: centred on the screen, pivot in the middle.
  UiFrame rootFrame(Vec2 screen) const;
  UiFrame rootFrame() const;

  // Live canvases in drawing order (bottom first), active or not.
  static std::vector<Canvas*> all();

  void onCreate() override;
  void fields(Fields& f) override;

 private:
  uint64_t serial_ = 0;
};

// The screen size the UI lays out for (the drawable size known to rp::Input).
Vec2 uiScreenSize();

}  // namespace rp
