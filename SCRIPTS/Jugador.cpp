// The player's character, steered with the stick and shoving with its tool.
#include "SCRIPTS/Jugador.h"

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/MenuPersonajes.h"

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
