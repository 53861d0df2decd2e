#pragma once
// Anchored rectangles of the UI.
//
// Each UI object's rectangle is placed inside its parent's: the anchors are fractions of the parent
// rectangle (anchorMin = anchorMax pins a point, different values stretch), sizeDelta is what the
// rectangle adds to the anchors' span, the pivot is the rectangle's own reference point (0..1), and
// anchoredPosition is the pivot's offset from the anchor point. All in canvas units.
//
// The object's local scale (its Object transform) scales the rectangle and everything under it
// about the pivot; the Object's position and rotation are not used by the UI.
//
// Screen rectangles are in drawable pixels, origin bottom-left, y up (the frame of rp::Input).
#include <optional>

#include "platform/core/Object.h"

namespace rp {

// Axis-aligned rectangle.
struct UiRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// How a rectangle sits in its parent.
struct RectLayout {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};
  // Fills the parent: anchors 0..1, no size delta.
  static RectLayout stretch() { return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)}; }
};

// A placed rectangle: its pivot on screen, screen pixels per local unit, and its own rectangle in
// local units relative to the pivot.
struct UiFrame {
  Vec2 origin{0.0f};
  Vec2 scale{1.0f};
  UiRect rect;
  // Local point (relative to the pivot) to screen pixels.
  Vec2 toScreen(Vec2 local) const { return origin + scale * local; }
  UiRect screenRect() const;
};

// The child's frame inside `parent`, with the child's own scale.
UiFrame childFrame(const UiFrame& parent, const RectLayout& layout, Vec2 localScale);
// The anchor reference point of `layout` in the parent's local units (relative to the parent pivot).
Vec2 anchorReference(const UiRect& parentRect, const RectLayout& layout);

class RectTransform final : public Component {
  RP_COMPONENT(RectTransform)
 public:
  RectTransform() = default;
  explicit RectTransform(const RectLayout& l) : layout_(l) {}

  const RectLayout& layout() const { return layout_; }
  void setLayout(const RectLayout& l) { layout_ = l; }

  Vec2 anchorMin() const { return layout_.anchorMin; }
  Vec2 anchorMax() const { return layout_.anchorMax; }
  Vec2 pivot() const { return layout_.pivot; }
  Vec2 anchoredPosition() const { return layout_.anchoredPosition; }
  Vec2 sizeDelta() const { return layout_.sizeDelta; }
  void setAnchorMin(Vec2 v) { layout_.anchorMin = v; }
  void setAnchorMax(Vec2 v) { layout_.anchorMax = v; }
  void setAnchors(Vec2 mn, Vec2 mx) { layout_.anchorMin = mn, layout_.anchorMax = mx; }
  void setPivot(Vec2 v) { layout_.pivot = v; }
  void setAnchoredPosition(Vec2 v) { layout_.anchoredPosition = v; }
  void setSizeDelta(Vec2 v) { layout_.sizeDelta = v; }

  // Position of the pivot relative to the parent's pivot, in the parent's units; z is kept as set.
  // Setting it moves anchoredPosition by the same amount.
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Vec3 localScale() const { return object().localScale(); }
  void setLocalScale(Vec3 s) { object().setLocalScale(s); }

  // The rectangle in local units, relative to the pivot (width and height are rect().size).
  UiRect rect() const;
  // The placed frame and the screen rectangle; empty when no canvas is above the object.
  std::optional<UiFrame> frame() const;
  std::optional<UiRect> screenRect() const;

  void fields(Fields& f) override;

 private:
  RectLayout layout_;
  float z_ = 0.0f;
};

// The frame of any object under a canvas (objects without a RectTransform fill their parent).
std::optional<UiFrame> uiFrameOf(const Object& o);
// The layout an object uses: its RectTransform's, or a full stretch.
RectLayout uiLayoutOf(const Object& o);

}  // namespace rp
