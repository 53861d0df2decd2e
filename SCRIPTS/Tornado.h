#pragma once
// A tornado on a released effect: each time its object is switched on, its volume (tagged
// "Tornado") is on for 4.5 s, lifting the objects and gems inside it toward its centre.
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class Tornado : public rp::Component {
  RP_COMPONENT(Tornado)
 public:
  rp::Ref<rp::CapsuleCollider> col;  // template data: a trigger on an object tagged "Tornado"

  void onEnable() override;

  void fields(rp::Fields& f) override { f("col", col); }

 private:
  rp::Routine apagarCol();
};
