#pragma once
// Gives an effect copy back to the pool a fixed time after it is switched on.
#include "platform/core/Engine.h"

class ScriptParticula : public rp::Component {
  RP_COMPONENT(ScriptParticula)
 public:
  ScriptParticula() = default;
  ScriptParticula(int effect, float seconds) : id(effect), seg(seconds) {}

  void onEnable() override;
  void fields(rp::Fields& f) override {
    f("id", id);
    f("seg", seg);
  }

 private:
  rp::Routine Reciclar();

  int id = 0;
  float seg = 1.0f;
};
