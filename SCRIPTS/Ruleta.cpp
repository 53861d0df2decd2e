// The tool wheel: where its needle stops chooses the player's tool.
#include "SCRIPTS/Ruleta.h"

#include <cmath>

#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

void Ruleta::onCreate() { inst = this; }

bool Ruleta::NivelConEnemigo() {
  int d = Info::nivel % 10;
  return d == 4 || d == 9;
}

void Ruleta::ReiniciarAguja() {
  if (manecilla) manecilla->setEulerAngles(rp::Vec3(0.0f));
  angulo = 0.0f;
}

void Ruleta::onFirstFrame() {
  ReiniciarAguja();
  if (NivelConEnemigo()) {
    startRoutine(RotarRuleta());
    return;
  }
  if (Jugador* j = Jugador::inst.get()) j->PonerHerramienta(5);
  if (Interfaz* h = Interfaz::inst.get()) h->InicioCrono();
  object().setActive(false);
}

void Ruleta::RutinaRuleta() {
  ReiniciarAguja();
  startRoutine(RotarRuleta());
}

void Ruleta::PonerAguja(float a) {
  // The angle is kept as a number: read back through the needle's rotation (a quaternion), 225
  // would come back as 224.99998 and fall into the sector before.
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A step just below 0 can round up to 360 itself; the angle is still the last one before it.
  if (a >= 360.0f) a = std::nextafter(360.0f, 0.0f);
  angulo = a;
  if (manecilla) manecilla->setLocalEulerAngles(rp::Vec3(0.0f, 0.0f, angulo));
}

int Ruleta::Sector(float angulo) {
  int s = static_cast<int>(std::floor(angulo / 45.0f));
  return s < 0 ? 0 : (s > 7 ? 7 : s);
}

rp::Routine Ruleta::RotarRuleta() {
  velocidadActual = rp::Random::range(primerImpulso.x, primerImpulso.y);
  while (true) {
    if (velocidadActual > 0.0f) {
      // The frame's scaled duration, also when the spin starts inside a physics step (power-up
      // outcome 8 comes from a contact step), where the engine's delta is the physics step's.
      float df = rp::Engine::get().frameDeltaTime();
      PonerAguja(angulo - velocidadActual * df);
      velocidadActual = velocidadActual - desaceleracion * df;
      if (velocidadActual < 0.0f) velocidadActual = 0.0f;
      co_await rp::nextFrame();
      continue;
    }
    int sector = Sector(Angulo());
    if (Jugador* j = Jugador::inst.get()) j->PonerHerramienta(sector);
    // The rest of this step still runs; hiding ends any other spin on the wheel.
    object().setActive(false);
    if (NivelConEnemigo()) {
      if (Enemigo* en = Enemigo::inst.get()) en->EmpezarBusqueda();
    }
    if (Interfaz* h = Interfaz::inst.get()) h->InicioCrono();
    co_return;
  }
}
