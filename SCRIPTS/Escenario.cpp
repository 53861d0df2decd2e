// The level being played: where the player starts, the time limit and the goal.
#include "SCRIPTS/Escenario.h"

#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"

void Escenario::onCreate() { inst = this; }

void Escenario::onFirstFrame() {
  int d = Info::nivel % 10;
  // Every tenth level has a fixed goal, whatever the level's own.
  float goal = d == 9 ? 30.0f : objetivo;
  Interfaz::objetivo = goal;
  if (Interfaz* hud = Interfaz::inst.get()) hud->ColocarTexto(tiempo);
}

void Escenario::fields(rp::Fields& f) {
  f("posPlayer", posPlayer);
  f("tiempo", tiempo);
  f("objetivo", objetivo);
  f("x2", x2);
}
