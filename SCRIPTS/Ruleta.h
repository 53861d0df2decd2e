#pragma once
// The tool wheel: eight sectors and a needle that turns and slows down; where it stops chooses the
// player's tool. On the enemy's levels it also sets the enemy off, and it starts the countdown.
#include "platform/core/Object.h"

class Ruleta : public rp::Component {
  RP_COMPONENT(Ruleta)
 public:
  static inline rp::Ref<Ruleta> inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { inst.reset(); }

  float velocidadActual = 0.0f;  // degrees per second
  // Scene data.
  rp::Vec2 primerImpulso{0.0f};  // lowest and highest start speed, degrees per second
  float desaceleracion = 0.0f;   // degrees per second squared
  rp::Ref<rp::Object> manecilla;

  void onCreate() override;
  void onFirstFrame() override;

  // Resets the needle and spins the wheel (power-up outcome 8 shows the wheel first).
  void RutinaRuleta();
  rp::Routine RotarRuleta();

  // The needle's angle about its own z axis relative to its parent, in [0, 360).
  float Angulo() const { return angulo; }
  // Turns the needle to an angle (any number of degrees, taken mod 360).
  void PonerAguja(float grados);
  // The sector (and tool) of a needle angle: 45 degrees each.
  static int Sector(float angulo);

  void fields(rp::Fields& f) override {
    f("velocidadActual", velocidadActual);
    f("primerImpulso", primerImpulso);
    f("desaceleracion", desaceleracion);
    f("manecilla", manecilla);
  }

 private:
  static bool NivelConEnemigo();
  void ReiniciarAguja();

  float angulo = 0.0f;  // the needle's angle, exact; its rotation is set from it
};
