#pragma once
// Brings the current level into the level scene by cloning its stored template.
#include "platform/core/Object.h"

class CargaPartida : public rp::Component {
  RP_COMPONENT(CargaPartida)

  void onCreate() override;
};
