#pragma once
// Character screen. Only the selected index lives here so far; the player reads it.
#include "platform/core/Engine.h"

class MenuPersonajes : public rp::Component {
  RP_COMPONENT(MenuPersonajes)
 public:
  // Selected character; outlives scene loads.
  static inline int idPers = 0;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { idPers = 0; }
};
