#pragma once
// Clips everything under its object to the object's rectangle, for drawing and for touches
// (a bar's fill that slides out of the bar disappears, and cannot be touched where it is hidden).
#include "platform/core/Object.h"

namespace rp {

class RectMask final : public Component {
  RP_COMPONENT(RectMask)
};

}  // namespace rp
