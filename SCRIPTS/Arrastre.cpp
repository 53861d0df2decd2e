/*
 * Matches one volume's tag against the two it knows and adds accelerations to the body, reading
 * the magnet's strength from the player's class-wide value at each call.
 */
#include "SCRIPTS/Arrastre.h"

#include <string>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Jugador.h"

void arrastre(rp::Rigidbody& body, const rp::Object& cuerpo, const rp::Object& zona, float liftForce,
              float inwardForce, float spinForce) {
  const std::string& t = zona.tag();
  const rp::Vec3 up = rp::vec::up;
  if (t == kTagIman) {
    // Unit length keeps the pull equally strong at every distance.
    rp::Vec3 u = rp::normalized(zona.position() - cuerpo.position());
    body.addForce(u * Jugador::atraccion, rp::ForceMode::Acceleration);
  }
  if (t == kTagTornado) {
    rp::Vec3 u = rp::normalized(zona.position() - cuerpo.position());
    body.addForce(up * liftForce, rp::ForceMode::Acceleration);
    body.addForce(u * inwardForce, rp::ForceMode::Acceleration);
    body.addForce(up * spinForce, rp::ForceMode::Acceleration);
  }
}
