#pragma once
// The scene's UI event system and the raycaster of a canvas: pointer data made for the event system
// at a screen point, and the graphics of one canvas under that point.
#include <vector>

#include "platform/ui/UiRaycast.h"

namespace rp {

class EventSystem final : public Component {
  RP_COMPONENT(EventSystem)
};

struct PointerEventData {
  explicit PointerEventData(EventSystem* es) : eventSystem(es) {}
  EventSystem* eventSystem;
  Vec2 position{0.0f};  // screen pixels, y up
};

// Sits on a canvas object and finds the graphics of that canvas only.
class GraphicRaycaster final : public Component {
  RP_COMPONENT(GraphicRaycaster)
 public:
  // Appends the hits of this raycaster's canvas under data.position, top-most first.
  void Raycast(const PointerEventData& data, std::vector<UiHit>& results) const;
};

}  // namespace rp
