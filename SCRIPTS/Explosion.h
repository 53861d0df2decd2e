#pragma once
// A blast on a released effect: each time its object is switched on, the pushable objects near it
// are thrown away from it, once.
#include "platform/core/Object.h"

class Explosion : public rp::Component {
  RP_COMPONENT(Explosion)
 public:
  Explosion() = default;
  Explosion(float force, float radius, float upward)
      : explosionForce(force), explosionRadius(radius), upwardModifier(upward) {}

  float explosionForce = 1000.0f;
  float explosionRadius = 5.0f;  // of the query sphere and of the force, world units
  float upwardModifier = 1.0f;

  void onEnable() override;

  void fields(rp::Fields& f) override {
    f("explosionForce", explosionForce);
    f("explosionRadius", explosionRadius);
    f("upwardModifier", upwardModifier);
  }
};
