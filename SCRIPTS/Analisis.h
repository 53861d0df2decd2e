#pragma once
// Starts the analytics service at launch: the services core initialises in the background, then data
// collection begins. The first instance survives scene changes; a duplicate removes itself.
#include "platform/core/Object.h"

class Analisis : public rp::Component {
  RP_COMPONENT(Analisis)

  static inline rp::Ref<Analisis> Inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { Inst.reset(); }

  void onCreate() override;
  void onFirstFrame() override;

  // For a consent button: starts data collection now.
  void GiveConsent();

  rp::Routine Arranque();

  bool initialized() const { return isInitialized; }
  void fields(rp::Fields& f) override;

 private:
  bool isInitialized = false;
  bool duplicado_ = false;
};
