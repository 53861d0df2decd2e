#pragma once
// A power-up box: stood up at creation so that its own z axis points up, then turning slowly about
// it. The player's contact step takes it (Jugador).
#include "platform/core/Object.h"

class PowerUp : public rp::Component {
  RP_COMPONENT(PowerUp)
 public:
  void onCreate() override;
  void onFrame() override;
};
