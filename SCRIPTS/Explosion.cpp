// The blast of a released effect: pushable objects near it are thrown away from it.
#include "SCRIPTS/Explosion.h"

#include "SCRIPTS/GameIds.h"
#include "platform/physics/Physics.h"

void Explosion::onEnable() {
  rp::Vec3 p = object().position();
  for (rp::Collider* c : rp::PhysicsSystem::of(object().engine()).overlapSphere(p, explosionRadius)) {
    // Only a body on the collider's own object: a child collider under an object's body is
    // skipped, and an object with two colliders in reach is pushed twice.
    rp::Object& o = c->object();
    rp::Rigidbody* rb = o.getComponent<rp::Rigidbody>();
    if (!rb) continue;
    if (o.compareTag(kTagObjeto))
      rb->addExplosionForce(explosionForce, object().position(), explosionRadius, upwardModifier,
                            rp::ForceMode::Impulse);
  }
}
