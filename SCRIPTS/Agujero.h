#pragma once
// A floor hole: a square shaft through the floor slab. Pushable objects over it go to the falling
// layer, which passes through the floor, and come back to the normal layer when they leave it.
#include "SCRIPTS/GameIds.h"
#include "platform/core/Object.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/Physics.h"

class Agujero : public rp::Component {
  RP_COMPONENT(Agujero)
 public:
  int LayerNormal = kCapaObjetos;
  int LayerCaer = kCapaCaida;
  rp::Vec3 tamano{0.0f};
  rp::Ref<rp::Object> escala;
  rp::Ref<rp::CapsuleCollider> capColl;
  rp::Ref<rp::CapsuleCollider> capPla;
  rp::Ref<rp::BoxCollider> Arriba;
  rp::Ref<rp::BoxCollider> Abajo;
  rp::Ref<rp::BoxCollider> Derecha;
  rp::Ref<rp::BoxCollider> Izquierda;
  rp::Ref<rp::NavObstacle> obs;
  float grosor = 0.0f;

  void onCreate() override;
  void onContact(rp::Object& other) override;
  void onLeave(rp::Object& other) override;

  void fields(rp::Fields& f) override;
};
