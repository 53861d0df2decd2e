/*
 * Turns a screen size into the scale and root frame from which child rectangles are placed, and
 * keeps a process-wide list of canvases. onCreate() adds a canvas to that list with a rising
 * serial number, and all() prunes dead references before it sorts.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace rp {

namespace {
struct Registry {
  std::vector<Ref<Canvas>> list;
  uint64_t next = 1;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

Vec2 uiScreenSize() {
  glm::ivec2 s = Input::screenSize();
  return Vec2(float(s.x), float(s.y));
}

float Canvas::scaleFactor(Vec2 screen) const {
  // A size of zero or less has no usable logarithm, so the scale falls back to 1.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  float m = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // A 2160x1920 screen against 1080x1920 gives logW = 1 and logH = 0, so match 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const { return scaleFactor(uiScreenSize()); }

UiFrame Canvas::rootFrame(Vec2 screen) const {
  float s = scaleFactor(screen);
  UiFrame f;
  f.origin = screen * 0.5f;
  f.scale = Vec2(s);
  Vec2 size = screen / s;
  f.rect = {-0.5f * size, size};
  return f;
}

UiFrame Canvas::rootFrame() const { return rootFrame(uiScreenSize()); }

void Canvas::onCreate() {
  auto& r = registry();
  serial_ = r.next++;
  r.list.emplace_back(this);
}

std::vector<Canvas*> Canvas::all() {
  auto& r = registry();
  std::erase_if(r.list, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (auto& c : r.list) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
  return out;
}

void Canvas::fields(Fields& f) {
  f("referenceResolution", referenceResolution);
  f("match", match);
  f("sortOrder", sortOrder);
}

}  // namespace rp
