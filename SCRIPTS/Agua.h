#pragma once
// The water: sets the surface height and the current that every floating object reads.
#include "platform/core/Engine.h"

class Agua : public rp::Component {
  RP_COMPONENT(Agua)
 public:
  // Class-wide so that they outlive the level scene; the floating objects copy them.
  static inline float nivel = 0.0f;
  static inline rp::Vec3 corriente{0.0f, 0.0f, 0.0f};
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() {
    nivel = 0.0f;
    corriente = rp::Vec3(0.0f, 0.0f, 0.0f);
  }

  void onFirstFrame() override;
};
