#pragma once
// A look-only spin: turns its object about its own vertical axis at a steady rate of scaled time.
#include "platform/core/Engine.h"

namespace scenes {

class Giro : public rp::Component {
  RP_COMPONENT(Giro)
 public:
  float gradosPorSegundo = 360.0f;

  void onFrame() override {
    object().rotate(rp::Vec3(0.0f, gradosPorSegundo * object().engine().frameDeltaTime(), 0.0f));
  }
  void fields(rp::Fields& f) override { f("gradosPorSegundo", gradosPorSegundo); }
};

}  // namespace scenes
