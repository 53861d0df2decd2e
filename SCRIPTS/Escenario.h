#pragma once
// The current level's state: player start, time limit, goal and the number of objects placed.
// Written by the generator (or the template's data); hands the goal and the time to the HUD.
#include "platform/core/Object.h"

class Escenario : public rp::Component {
  RP_COMPONENT(Escenario)

  static inline rp::Ref<Escenario> inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { inst.reset(); }

  rp::Vec2 posPlayer{0.0f, 0.0f};  // x is world x, y is world z
  int tiempo = 0;
  float objetivo = 0.0f;
  float x2 = 0.0f;

  void onCreate() override;
  // The goal step: the goal in force, then the HUD's goal marker and time.
  void onFirstFrame() override;

  void fields(rp::Fields& f) override;
};
