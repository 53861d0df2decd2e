#include "SCRIPTS/Gemas.h"

#include <string>

#include "SCRIPTS/Arrastre.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Engine.h"

void Gemas::onCreate() { startRoutine(Rota()); }

rp::Routine Gemas::Rota() {
  while (true) {
    if (gravedad) {
      if (rb) rb->setUseGravity(true);
      co_return;
    }
    // The frame's duration, also when the gem is made inside a physics step (the gem burst).
    object().rotate(rp::Vec3(0.0f, 0.0f, -25.0f * rp::Engine::get().frameDeltaTime()));
    co_await rp::nextFrame();
  }
}

void Gemas::onCollision(rp::Object&) { gravedad = true; }

void Gemas::onStay(rp::Object& other) {
  gravedad = true;
  rp::Rigidbody* body = rb.get();
  if (!body) return;
  arrastre(*body, object(), other, liftForce, inwardForce, spinForce);
}

void Gemas::onContact(rp::Object& other) {
  if (other.tag() != kTagAgua) return;
  // Once only: a gem whose destroy is pending could still meet a second water volume this step.
  if (object().destroyPending()) return;
  Info* info = Info::inst.get();
  if (info) info->MasGemas(1);
  if (Interfaz* hud = Interfaz::inst.get()) {
    if (hud->textGemas && info) hud->textGemas->setText(std::to_string(info->gemas));
    if (hud->anim) hud->anim->setBool("salir", true);
  }
  rp::Vec3 p = object().position();
  if (Sonido* s = Sonido::Inst.get()) s->Sonido3D(ClipGemCollected, 0.6f, p, 12.0f);
  Particulas::Mostrar(FxGemCollected, p);
  object().engine().destroy(&object());
}

void Gemas::fields(rp::Fields& f) {
  f("rb", rb);
  f("liftForce", liftForce);
  f("spinForce", spinForce);
  f("inwardForce", inwardForce);
  f("gravedad", gravedad);
}
