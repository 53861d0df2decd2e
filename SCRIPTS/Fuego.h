#pragma once
// A fire patch: sizes its burning volume and its flames, smoke and embers from one diameter.
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

class Fuego : public rp::Component {
  RP_COMPONENT(Fuego)
 public:
  float tamano = 0.0f;
  rp::Ref<rp::SphereCollider> esferaCol;
  rp::Ref<rp::ParticleSystem> partCirculo;
  rp::Ref<rp::ParticleSystem> partHumo;
  rp::Ref<rp::ParticleSystem> partFuego;
  rp::Ref<rp::ParticleSystem> partSuelo;
  std::vector<float> m, x1, x2, y1, y2;

  void onCreate() override;
  void Equaciones();
  // Particles per second of rate line `id` for a circle of radius `radio`.
  float valor(int id, float radio) const;

  void fields(rp::Fields& f) override;
};
