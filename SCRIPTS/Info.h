#pragma once
// The game's record of progress and settings, mirrored from the persistent store.
#include "platform/core/Object.h"

class Info : public rp::Component {
  RP_COMPONENT(Info)

  static inline rp::Ref<Info> inst;
  static inline int primero = 0;
  static inline int nivel = 0;
  static inline int maxLvl = 0;
  static inline int powerUp = 0;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() {
    inst.reset();
    primero = nivel = maxLvl = powerUp = 0;
  }

  int gemas = 0;
  int musica = 0;
  int efectos = 0;
  int complete = 0;

  void onCreate() override;
  // Adds a signed amount to the gem count and stores it at once.
  void MasGemas(int Cant);

  void fields(rp::Fields& f) override;
};
