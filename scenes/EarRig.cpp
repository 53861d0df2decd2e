/*
 * Each frame takes position from one object and rotation from another; an empty reference leaves
 * its part unchanged.
 */
#include "scenes/EarRig.h"

#include "platform/core/Fields.h"

void EarRig::onFrame() {
  if (rp::Object* t = target.get()) object().setPosition(t->position() + rp::Vec3(0.0f, height, 0.0f));
  if (rp::Object* v = view.get()) object().setRotation(v->rotation());
}

void EarRig::fields(rp::Fields& f) {
  f("target", target);
  f("view", view);
  f("height", height);
}
