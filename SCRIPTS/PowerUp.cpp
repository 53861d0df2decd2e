/*
 * Tips a box by -90 degrees at creation, then spins it 25 degrees a second at any frame rate.
 */
#include "SCRIPTS/PowerUp.h"

#include "platform/core/Engine.h"

void PowerUp::onCreate() { object().setEulerAngles(rp::Vec3(-90.0f, 0.0f, 0.0f)); }

void PowerUp::onFrame() {
  object().rotate(rp::Vec3(0.0f, 0.0f, -25.0f * rp::Engine::get().frameDeltaTime()));
}
