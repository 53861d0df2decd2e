#pragma once
// The broken ice: shown where the ice stood, its shards stay whole for a second and then shrink
// away, and the object hides itself.
#include <vector>

#include "platform/core/Object.h"

class HieloRoto : public rp::Component {
  RP_COMPONENT(HieloRoto)
 public:
  // Scene data: the intact ice whose pose the broken ice takes, and the shards (its children,
  // posed as they look the moment the ice breaks).
  rp::Ref<rp::Object> hielo;
  std::vector<rp::Ref<rp::Object>> transforms;

  void onCreate() override;
  void onEnable() override;

  void fields(rp::Fields& f) override;

 private:
  rp::Routine DesEscalar();

  std::vector<rp::Vec3> localPosition;
  std::vector<rp::Quat> rotacion;
};
