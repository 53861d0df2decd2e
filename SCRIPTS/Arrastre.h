#pragma once
// The pull of the volumes that move loose things: the player's magnet and a tornado.
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

// Pushes `body` (on `cuerpo`) as the volume `zona` it stays in does: toward the magnet, or up and in
// toward a tornado's centre with the given forces. Any other volume does nothing here.
void arrastre(rp::Rigidbody& body, const rp::Object& cuerpo, const rp::Object& zona, float liftForce,
              float inwardForce, float spinForce);
