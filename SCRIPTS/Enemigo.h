#pragma once
// The enemy that patrols its floor piece: leg after leg on the navigation mesh, each leg heading
// for a point just inside one of the dry edges, never the same edge twice in a row.
#include <vector>

#include "platform/core/Object.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/Animator.h"

class Enemigo : public rp::Component {
  RP_COMPONENT(Enemigo)
 public:
  static inline rp::Ref<Enemigo> inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { inst.reset(); }

  // Template data.
  rp::Ref<rp::NavAgent> nav;
  // Written by the generator before activation: the floor piece and the dry sides.
  rp::Ref<rp::Object> suelo;
  rp::Ref<rp::Animator> anim;
  std::vector<int> aguas;

  void onCreate() override;
  void onFirstFrame() override;

  // Starts one patrol leg on this enemy and returns at once.
  void EmpezarBusqueda();

  // The floor rectangle of a piece: its world centre and its own scale along x and z.
  struct Rectangulo {
    float minX, maxX, minZ, maxZ;
  };
  static Rectangulo RectanguloSuelo(const rp::Object& s);
  // Where a leg heading for side `lado` ends, with random draws for the free coordinate.
  static rp::Vec3 Objetivo(int lado, const Rectangulo& r, float margen);

  int ladoActual() const { return lado; }
  float margenActual() const { return margen; }

  void fields(rp::Fields& f) override {
    f("nav", nav);
    f("suelo", suelo);
    f("anim", anim);
    f("aguas", aguas);
    f("lado", lado);
    f("margen", margen);
  }

 private:
  rp::Routine irPos();
  // Sends the agent toward `objetivo`; `meta` becomes where its path ends. False when refused.
  bool PedirDestino(rp::Vec3 objetivo, rp::Vec3& meta);
  // Without a floor or with fewer than two sides there is nowhere to alternate between: the
  // enemy stands where it was placed, and says so once.
  bool PuedePatrullar();
  void Quedarse();

  int lado = 0;
  float margen = 0.0f;
  bool quieto = false;
  // Legs that arrive the moment they begin start the next leg at once; on a floor too small to
  // separate its sides that would never end, so such a chain waits a frame after a few links.
  int cadena = 0;
};
