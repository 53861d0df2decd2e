/*
 * Walks the active canvases and, inside each, every object before its children, which is the
 * drawing order. UiSystem draws through visitUi() and UiRaycast() tests hits through it, so a
 * filter changed in walk() alters what is seen and what can be touched together.
 */
#include "platform/ui/UiRaycast.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"

namespace rp {

namespace {
UiRect intersect(const UiRect& a, const UiRect& b) {
  Vec2 mn = glm::max(a.min, b.min), mx = glm::min(a.max(), b.max());
  // Disjoint rectangles give size zero, not a negative one: x 0..10 against 20..30 would be -10
  // wide.
  return {mn, glm::max(mx - mn, Vec2(0.0f))};
}

// The clip is passed by value, so a mask narrows its own subtree and not its siblings.
void walk(Object& o, const UiFrame& frame, std::optional<UiRect> clip, const UiVisitor& visit) {
  if (auto* m = o.getComponent<RectMask>(); m && m->enabled()) {
    UiRect own = frame.screenRect();
    clip = clip ? intersect(*clip, own) : own;
  }
  const UiRect* c = clip ? &*clip : nullptr;
  for (auto& comp : o.components())
    if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled()) visit(*g, frame, c);
  for (Object* child : o.children()) {
    // A canvas further down is its own root and draws in its own turn.
    if (!child->activeSelf() || child->destroyPending() || child->getComponent<Canvas>()) continue;
    Vec3 s = child->localScale();
    walk(*child, childFrame(frame, uiLayoutOf(*child), Vec2(s.x, s.y)), clip, visit);
  }
}
}  // namespace

void visitUi(const UiVisitor& visit) {
  Vec2 screen = uiScreenSize();
  for (Canvas* c : Canvas::all()) {
    if (!c->isActiveAndEnabled() || c->object().destroyPending()) continue;
    walk(c->object(), c->rootFrame(screen), std::nullopt, visit);
  }
}

std::vector<UiHit> UiRaycast(Vec2 screenPoint) {
  std::vector<UiHit> hits;
  visitUi([&](Graphic& g, const UiFrame& f, const UiRect* clip) {
    if (g.raycastTarget && (!clip || clip->contains(screenPoint)) && g.hit(f, screenPoint))
      hits.push_back({&g.object(), &g});
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace rp
