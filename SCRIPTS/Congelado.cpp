// The ice mini-game: rocking the stick cracks the ice around the frozen player until it breaks.
#include "SCRIPTS/Congelado.h"

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Random.h"

namespace {
constexpr float kInclinacion = 2.0f;  // degrees per counted push

void mostrar(rp::Object* o, bool on) {
  if (o) o->setActive(on);
}

rp::Object* pista() { return Interfaz::inst ? Interfaz::inst->tutorial.get() : nullptr; }
}  // namespace

void Congelado::onEnable() {
  mostrar(hielo.get(), true);
  toques = 0;
  lado = 0;
  mostrar(pista(), true);
}

void Congelado::onFrame() {
  if (!joy) return;
  float h = joy->Horizontal();
  if (h == 0.0f) return;
  int nuevo = h > 0.0f ? 1 : -1;
  // Only a push to the side opposite the last counted one counts; holding counts once.
  if (nuevo == lado) return;
  float inclinacion = h > 0.0f ? -kInclinacion : kInclinacion;

  Sonido::Sonar(rp::Random::range(ClipIceTap1, ClipIceTap6 + 1), 1.0f);
  // Set, not added: the ice leans one way or the other, never further.
  rp::Vec3 e = object().eulerAngles();
  object().setEulerAngles(rp::Vec3(0.0f, e.y, inclinacion));
  toques += 1;
  lado = nuevo;
  if (toques == toquesNecesarios) Romper();
}

void Congelado::Romper() {
  mostrar(pista(), false);
  mostrar(hielo.get(), false);
  Jugador::cong = false;
  if (jugador) jugador->setEnabled(true);
  setEnabled(false);
  mostrar(hieloRoto.get(), true);
  Sonido::Sonar(ClipIceBreak, 1.0f);
}

void Congelado::fields(rp::Fields& f) {
  f("jugador", jugador);
  f("joy", joy);
  f("hielo", hielo);
  f("hieloRoto", hieloRoto);
  f("toquesNecesarios", toquesNecesarios);
  f("toques", toques);
  f("lado", lado);
}
