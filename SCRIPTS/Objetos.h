#pragma once
// A pushable object: counts once when it first reaches the water, floats and drifts there, burns
// away after a while in fire, and is pulled by the magnet and the tornado.
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

class Objetos : public rp::Component {
  RP_COMPONENT(Objetos)
 public:
  Objetos() = default;
  // Only these two come from the object's template.
  Objetos(float floating, int kind) : floatingPower(floating), id(kind) {}

  void onFirstFrame() override;
  void onContact(rp::Object& other) override;
  void onStay(rp::Object& other) override;
  void fields(rp::Fields& f) override;

 private:
  void SwitchState(bool isUnderWater);
  rp::Routine PostStart();
  rp::Routine ActivarPart();
  rp::Routine DestFuego();

  float underWaterDrag = 3.0f;
  float underWaterAngularDrag = 1.0f;
  float airDrag = 0.0f;
  float airAngularDrag = 0.05f;
  float nivel = 0.0f;  // float line
  float liftForce = 1.5f;
  float spinForce = 10.0f;
  float inwardForce = 5.0f;
  rp::Vec3 corriente{0.0f, 0.0f, 0.0f};
  float floatingPower = 0.0f;
  int id = 0;
  rp::RoutineHandle coFuego;  // the newest burn only
  bool underWater = false;
  bool contada = false;
  rp::Ref<rp::Rigidbody> rb;
  rp::Ref<rp::Object> fuego;
};
