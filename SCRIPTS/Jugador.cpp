// The player's character, steered with the stick and shoving with its tool.
#include "SCRIPTS/Jugador.h"

#include <string>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Gemas.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Ruleta.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Store.h"

void Jugador::onCreate() {
  inst = this;
  atraccion = 50.0f;
  velocidad = 1.0f;
  orden = 1;
  // Last, so that a missing model leaves only the look unchanged.
  int i = MenuPersonajes::idPers;
  if (skin && i >= 0 && i < static_cast<int>(mesh.size())) skin->setMesh(mesh[static_cast<size_t>(i)]);
}

void Jugador::onFirstFrame() {
  if (Escenario* e = Escenario::inst.get()) {
    rp::Vec2 p = e->posPlayer;
    object().setPosition(rp::Vec3(p.x, 0.0f, p.y));
  }
}

void Jugador::onPhysicsStep() {
  if (!rb || !joy) return;
  float dt = rp::Time::fixedDeltaTime();
  float h = joy->Horizontal();
  float v = joy->Vertical();
  float o = static_cast<float>(orden);
  rp::Vec3 vel = rb->velocity();
  vel.x = h * velMov * velocidad * dt * o;
  vel.z = v * velMov * velocidad * dt * o;
  rb->setVelocity(vel);

  h = joy->Horizontal();
  v = joy->Vertical();
  if (h != 0.0f || v != 0.0f) {
    rp::Quat target = rp::lookRotation(rb->velocity());
    object().setRotation(rp::slerpClamped(object().rotation(), target, velRot * dt));
    if (anim) anim->speed = glm::length(joy->Direction()) * velocidad;
  }
}

void Jugador::PonerHerramienta(int id) {
  if (herramienta) herramienta->setActive(false);
  if (id < 0 || id >= static_cast<int>(herramientas.size())) return;
  rp::Object* tmpl = herramientas[static_cast<size_t>(id)].get();
  if (!tmpl) return;
  rp::Object* h = object().engine().instantiate(*tmpl);
  herramienta = h;
  // Keeps its world scale: a tool is its template's own size whatever the mount's scale.
  h->setParent(padreHerramienta.get(), true);
  h->setLocalPosition(rp::vec::zero);
  h->setLocalEulerAngles(rp::vec::zero);
}

void Jugador::onContact(rp::Object& other) {
  if (other.tag() != kTagPowerUp) return;
  // Hidden, not destroyed: it stays in the scene for the rest of the level.
  other.setActive(false);
  rp::Vec3 caja = other.position();
  int r = rp::Random::range(0, 9);
  if (Info::powerUp == 0) {
    // The very first box ever always bursts into gems, and that is remembered across runs.
    Info::powerUp = 1;
    rp::Store::get().setInt("powerUp", 1);
    Premio(7, caja);
    return;
  }
  Premio(r, caja);
}

void Jugador::Premio(int r, rp::Vec3 caja) {
  ultimoPremio = r;
  switch (r) {
    case 0:
      startRoutine(Velocidad());
      break;
    case 1:
      startRoutine(Orden());
      break;
    case 2:
      Sonido::Sonar(ClipMagnet, 0.7f);
      startRoutine(Iman());
      break;
    case 3:
      Sonido::Sonar(ClipFreeze, 1.0f);
      cong = true;
      if (anim) anim->speed = 0.0f;
      if (congelado) congelado->setEnabled(true);
      setEnabled(false);
      break;
    case 4:
      Sonido::Sonar(ClipPowerUp4, 1.0f);
      Particulas::Mostrar(FxPowerUp4, caja);
      break;
    case 5:
      Sonido::Sonar(ClipPowerUp5, 1.0f);
      Particulas::Mostrar(FxPowerUp5, caja);
      break;
    case 6:
      Sonido::Sonar(ClipPowerUp6, 0.6f);
      if (Sonido* s = Sonido::Inst.get()) s->Sonido3D(ClipPowerUp6, 0.6f, object().position(), 11.0f);
      Particulas::Mostrar(FxPowerUp6, rp::Vec3(caja.x, 0.0f, caja.z));
      break;
    case 7:
      Sonido::Sonar(ClipGemBurst, 1.0f);
      Particulas::Mostrar(FxGemBurst, caja + rp::Vec3(0.0f, 1.0f, -1.0f));
      LluviaDeGemas();
      break;
    case 8:
      if (Interfaz* hud = Interfaz::inst.get()) hud->PararCoru();
      if (Ruleta* ruleta = Ruleta::inst.get()) {
        ruleta->object().setActive(true);
        ruleta->RutinaRuleta();
      }
      break;
    default:
      break;
  }
}

void Jugador::LluviaDeGemas() {
  rp::Object* plantilla = gema.get();
  if (!plantilla) return;
  const rp::Quat giro = rp::quatFromEuler(rp::Vec3(-90.0f, 0.0f, 0.0f));
  int puestas = 0;
  int intentos = 0;
  while (puestas < 5) {
    // A bound on the search: with no free point in reach it would never end.
    if (intentos == kIntentosPorGema) {
      rp::log("gem burst: no free point near the player after " + std::to_string(kIntentosPorGema) +
              " tries, placed " + std::to_string(puestas) + " of 5 gems");
      return;
    }
    ++intentos;
    rp::Vec3 p = object().position() + 2.0f * rp::Random::insideUnitSphere();
    // Trigger volumes count too (the platform's default): no gem is born in the water, a hole or a fire.
    if (rp::Physics::checkSphere(p, 0.5f)) continue;
    rp::Object* g = object().engine().instantiate(*plantilla, p, giro);
    if (Gemas* gm = g->getComponent<Gemas>()) gm->gravedad = true;
    ++puestas;
    intentos = 0;
  }
}

rp::Routine Jugador::Velocidad() {
  velocidad = 1.4f;
  if (velPart) velPart->setActive(true);
  if (Interfaz* hud = Interfaz::inst.get())
    if (hud->velocidad) hud->velocidad->setActive(true);
  Sonido::Sonar(ClipSpeedStart, 0.8f);
  co_await rp::wait(10.0f);
  Sonido::Sonar(ClipSpeedEnd, 0.8f);
  velocidad = 1.0f;
  if (velPart) velPart->setActive(false);
}

rp::Routine Jugador::Orden() {
  orden = -1;
  if (mareoPart) mareoPart->setActive(true);
  Sonido::Sonar(ClipReversed, 0.6f);
  co_await rp::wait(10.0f);
  orden = 1;
  if (mareoPart) mareoPart->setActive(false);
}

rp::Routine Jugador::Iman() {
  if (iman) iman->setActive(true);
  // With no tool mounted yet there is nothing to hide, and nothing is shown again at the end.
  bool habiaHerramienta = static_cast<bool>(herramienta);
  if (herramienta) herramienta->setActive(false);
  co_await rp::wait(5.0f);
  if (iman) iman->setActive(false);
  if (habiaHerramienta && herramienta) herramienta->setActive(true);
}

void Jugador::fields(rp::Fields& f) {
  f("skin", skin);
  f("mesh", mesh);
  f("rb", rb);
  f("joy", joy);
  f("padreHerramienta", padreHerramienta);
  f("iman", iman);
  f("gema", gema);
  f("velPart", velPart);
  f("mareoPart", mareoPart);
  f("herramientas", herramientas);
  f("velMov", velMov);
  f("velRot", velRot);
  f("congelado", congelado);
  f("anim", anim);
  f("herramienta", herramienta);
  f("velocidad", velocidad);
  f("orden", orden);
}
