#pragma once
// A gem: hovers and spins until something disturbs it, then falls and can be pushed; it follows the
// magnet and rises in a tornado, and turns into one gem of the player's count when it enters the water.
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class Gemas : public rp::Component {
  RP_COMPONENT(Gemas)
 public:
  rp::Ref<rp::Rigidbody> rb;
  bool gravedad = false;  // disturbed: the spin ends and gravity comes on

  void onCreate() override;
  void onCollision(rp::Object& other) override;
  void onContact(rp::Object& other) override;
  void onStay(rp::Object& other) override;

  void fields(rp::Fields& f) override;

 private:
  float liftForce = 1.5f;
  float spinForce = 10.0f;
  float inwardForce = 5.0f;

  rp::Routine Rota();
};
