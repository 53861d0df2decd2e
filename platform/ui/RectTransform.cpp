/*
 * Places UI rectangles by walking the object tree: uiFrameOf() climbs to the nearest canvas, then
 * applies one layout per object on the way back down. Nothing is cached here, so each query
 * repeats the walk and sees the current layouts and scales.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace rp {

UiRect UiFrame::screenRect() const {
  Vec2 a = toScreen(rect.min), b = toScreen(rect.max());
  // A negative scale swaps the corners, so they are sorted again to keep the size from going
  // negative.
  Vec2 mn = glm::min(a, b);
  return {mn, glm::max(a, b) - mn};
}

Vec2 anchorReference(const UiRect& parentRect, const RectLayout& l) {
  Vec2 amin = parentRect.min + l.anchorMin * parentRect.size;
  Vec2 amax = parentRect.min + l.anchorMax * parentRect.size;
  return amin + (amax - amin) * l.pivot;
}

UiFrame childFrame(const UiFrame& parent, const RectLayout& l, Vec2 localScale) {
  Vec2 amin = parent.rect.min + l.anchorMin * parent.rect.size;
  Vec2 amax = parent.rect.min + l.anchorMax * parent.rect.size;
  // In a parent 400 wide, anchors 0..1 with sizeDelta -20 give a width of 380; with the pivot at
  // 0.5 the rectangle runs from -190 to 190 around it.
  Vec2 size = (amax - amin) + l.sizeDelta;
  Vec2 local = amin + (amax - amin) * l.pivot + l.anchoredPosition;
  UiFrame f;
  f.origin = parent.toScreen(local);
  f.scale = parent.scale * localScale;
  f.rect = {-l.pivot * size, size};
  return f;
}

RectLayout uiLayoutOf(const Object& o) {
  if (auto* rt = o.getComponent<RectTransform>()) return rt->layout();
  return RectLayout::stretch();
}

std::optional<UiFrame> uiFrameOf(const Object& o) {
  // The walk stops at the first canvas, so a canvas object's own layout and its parents play no
  // part.
  if (auto* c = o.getComponent<Canvas>()) return c->rootFrame();
  if (!o.parent()) return std::nullopt;
  auto pf = uiFrameOf(*o.parent());
  if (!pf) return std::nullopt;
  Vec3 s = o.localScale();
  return childFrame(*pf, uiLayoutOf(o), Vec2(s.x, s.y));
}

Vec3 RectTransform::localPosition() const {
  Vec2 ref(0.0f);
  // With no canvas above, the reference stays 0 and the position is plain anchoredPosition.
  // setLocalPosition() must use the same reference, or reading back a position would not return
  // what was set.
  if (object().parent())
    if (auto pf = uiFrameOf(*object().parent())) ref = anchorReference(pf->rect, layout_);
  return Vec3(ref + layout_.anchoredPosition, z_);
}

void RectTransform::setLocalPosition(Vec3 p) {
  Vec2 ref(0.0f);
  if (object().parent())
    if (auto pf = uiFrameOf(*object().parent())) ref = anchorReference(pf->rect, layout_);
  layout_.anchoredPosition = Vec2(p.x, p.y) - ref;
  z_ = p.z;
}

UiRect RectTransform::rect() const {
  if (auto f = frame()) return f->rect;
  // Not under a canvas: only the size delta is known.
  return {-layout_.pivot * layout_.sizeDelta, layout_.sizeDelta};
}

std::optional<UiFrame> RectTransform::frame() const { return uiFrameOf(object()); }

std::optional<UiRect> RectTransform::screenRect() const {
  auto f = frame();
  if (!f) return std::nullopt;
  return f->screenRect();
}

void RectTransform::fields(Fields& f) {
  f("anchorMin", layout_.anchorMin);
  f("anchorMax", layout_.anchorMax);
  f("pivot", layout_.pivot);
  f("anchoredPosition", layout_.anchoredPosition);
  f("sizeDelta", layout_.sizeDelta);
}

}  // namespace rp
