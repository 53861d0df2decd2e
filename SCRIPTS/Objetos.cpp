// A loose object of the field: counts when it reaches the water, floats, burns in fire.
#include "SCRIPTS/Objetos.h"

#include <cmath>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Arrastre.h"
#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Random.h"

void Objetos::onFirstFrame() {
  rb = object().getComponent<rp::Rigidbody>();
  startRoutine(PostStart());
}

// Takes over the water's values once they are set. Kind 0 floats 0.4 above the water level; other
// kinds keep the `nivel` they already have.
rp::Routine Objetos::PostStart() {
  // The water sets its values in its own first-frame step; by the end of the frame they stand.
  co_await rp::endOfFrame();
  if (id == 0) nivel = Agua::nivel + 0.4f;
  corriente = Agua::corriente;
}

// `contada` lets the water branch run once per object, so bobbing in and out does not count it
// again. That first contact also puts out the newest burn.
void Objetos::onContact(rp::Object& other) {
  const std::string& t = other.tag();
  if (t == kTagAgua && !contada) {
    // The + 1 brings ClipSplash3 into the draw, the upper bound itself being left out.
    int c = rp::Random::range(ClipSplash1, ClipSplash3 + 1);
    // Sonido3D drops splash clips that follow too closely, so objects falling in together may
    // share one sound; each is still counted.
    if (Sonido* s = Sonido::Inst.get()) s->Sonido3D(c, 0.2f, object().position(), 12.0f);
    contada = true;
    Interfaz::cantObj += 1.0f;
    if (Interfaz* hud = Interfaz::inst.get()) hud->CambioRect();
    startRoutine(ActivarPart());
    if (coFuego) {
      // The flames stay on the object, switched off; they never go back to the pool.
      if (fuego) fuego->setActive(false);
      coFuego.stop();
      coFuego = {};
    }
  } else if (t == kTagFuego) {
    coFuego = startRoutine(DestFuego());
  }
}

// The position is read after the wait, so the splash appears where the object has drifted to, at
// the height of the water surface.
rp::Routine Objetos::ActivarPart() {
  co_await rp::wait(0.2f);
  Particulas* pool = Particulas::inst.get();
  rp::Object* fx = pool ? pool->GetObject(FxSplash) : nullptr;
  if (!fx) co_return;
  rp::Vec3 p = object().position();
  fx->setPosition(rp::Vec3(p.x, Agua::nivel, p.z));
  fx->setLocalEulerAngles(rp::Vec3(-90.0f, 0.0f, 0.0f));
  fx->setActive(true);
}

// Burns for five seconds, then destroys the object. Without a pool there are no flames, but the
// object still burns away.
rp::Routine Objetos::DestFuego() {
  Particulas* pool = Particulas::inst.get();
  fuego = pool ? pool->GetObject(FxBurning) : nullptr;
  if (rp::Object* f = fuego.get()) {
    f->setPosition(object().position());
    f->setParent(&object(), true);
    f->setLocalScale(object().localScale());
    f->setActive(true);
  }
  // A first contact with water during this wait stops the routine, and the object survives.
  co_await rp::wait(5.0f);

  pool = Particulas::inst.get();
  // RecicleObject moves the flames under the pool. This must come before the destroy below, as
  // they are still children of this object.
  if (pool) {
    // Whatever flames `fuego` names now: a second burn may have replaced them.
    if (fuego) pool->RecicleObject(FxBurning, fuego.get());
    if (rp::Object* fx = pool->GetObject(FxBurntUp)) {
      fx->setPosition(object().position());
      fx->setLocalScale(object().localScale());
      fx->setActive(true);
    }
  }
  if (Sonido* s = Sonido::Inst.get()) s->Sonido3D(ClipBurntUp, 0.3f, object().position(), 12.0f);
  object().engine().destroy(&object());
}

// Runs while something is touched. Until onFirstFrame has found the rigid body it does nothing.
void Objetos::onStay(rp::Object& other) {
  rp::Rigidbody* body = rb.get();
  if (!body) return;
  const std::string& t = other.tag();
  const rp::Vec3 up = rp::vec::up;
  if (t == kTagAgua) {
    rp::Vec3 pos = object().position();
    float d = pos.y - nivel;
    if (d < 0.0f) {
      // The lift grows with depth: at 0.5 below the float line with floatingPower 10, the upward
      // force is 5.
      body->addForceAtPosition(up * floatingPower * std::fabs(d), pos, rp::ForceMode::Force);
      // The drag values change only when the float line is crossed, not at every step.
      if (!underWater) {
        underWater = true;
        SwitchState(true);
      }
    } else if (underWater) {
      underWater = false;
      SwitchState(false);
    }
    // Read afresh so that a change of current reaches objects already afloat. It pushes above the
    // float line too, as long as the water is touched.
    corriente = Agua::corriente;
    body->addForce(corriente, rp::ForceMode::Force);
  }
  arrastre(*body, object(), other, liftForce, inwardForce, spinForce);
}

void Objetos::SwitchState(bool isUnderWater) {
  if (!rb) return;
  if (isUnderWater) {
    rb->setDrag(underWaterDrag);
    rb->setAngularDrag(underWaterAngularDrag);
  } else {
    rb->setDrag(airDrag);
    rb->setAngularDrag(airAngularDrag);
  }
}

// Every data member is listed except the routine handle coFuego.
void Objetos::fields(rp::Fields& f) {
  f("underWaterDrag", underWaterDrag);
  f("underWaterAngularDrag", underWaterAngularDrag);
  f("airDrag", airDrag);
  f("airAngularDrag", airAngularDrag);
  f("nivel", nivel);
  f("liftForce", liftForce);
  f("spinForce", spinForce);
  f("inwardForce", inwardForce);
  f("corriente", corriente);
  f("floatingPower", floatingPower);
  f("id", id);
  f("underWater", underWater);
  f("contada", contada);
  f("rb", rb);
  f("fuego", fuego);
}
