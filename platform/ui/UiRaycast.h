#pragma once
// What the UI has under a screen point.
#include <functional>
#include <vector>

#include "platform/ui/Graphic.h"

namespace rp {

struct UiHit {
  Object* object;    // the hit graphic's object; valid for the rest of the frame
  Graphic* graphic;
};

// Every raycast-target graphic under `screenPoint` (screen pixels, y up), top-most first.
// Only graphics that are drawn count: enabled components on objects active in the hierarchy,
// under an enabled canvas on an active object, and not clipped away by a RectMask. So every hit's
// object is active in the hierarchy.
std::vector<UiHit> UiRaycast(Vec2 screenPoint);

// Walks every drawn graphic in drawing order (bottom first), with its frame and the screen
// rectangle its masks leave visible (null when no mask is above it).
using UiVisitor = std::function<void(Graphic&, const UiFrame&, const UiRect* clip)>;
void visitUi(const UiVisitor& visit);

}  // namespace rp
