/*
 * Narrows the UI-wide raycast at a point to one canvas's object and its descendants, keeping the
 * hit order.
 */
#include "platform/ui/EventSystem.h"

namespace rp {

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<UiHit>& results) const {
  if (!isActiveAndEnabled()) return;
  const Object* canvas = &object();
  for (const UiHit& h : UiRaycast(data.position))
    if (h.object == canvas || h.object->isDescendantOf(canvas)) results.push_back(h);
}

}  // namespace rp
