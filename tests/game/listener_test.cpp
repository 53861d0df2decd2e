// The level's listener goes with the player: a splash at the water's edge beside the player is
// heard on every river layout, however far the river lies from the field's corner.
#include <gtest/gtest.h>

#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioDevice.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Vec3;

namespace {

bool inWater(Vec3 p) {
  for (rp::Collider* c : rp::Physics::overlapSphere(p, 0.05f))
    if (c->object().tag() == "Agua") return true;
  return false;
}

// A dry point 0.8 inside an edge of a floor piece and a water point 1.5 beyond that edge, if the
// piece has water beside it.
bool bankAndSplash(const CreadorEscenario& g, Vec3& bank, Vec3& splash) {
  for (const auto& s : g.suelos) {
    const rp::NavFloor* f = s ? s->getComponent<rp::NavFloor>() : nullptr;
    if (!f || !s->activeInHierarchy()) continue;
    const rp::NavBox b = f->worldBox();
    const Vec3 lo = b.centre - b.size * 0.5f, hi = b.centre + b.size * 0.5f;
    for (int side = 0; side < 4; ++side) {
      const bool alongZ = side < 2;  // the edge runs along z at low or high x
      const float from = alongZ ? lo.z : lo.x, to = alongZ ? hi.z : hi.x;
      for (float t = from + 1.0f; t < to - 1.0f; t += 0.5f) {
        const float edge = side == 0 ? lo.x : side == 1 ? hi.x : side == 2 ? lo.z : hi.z;
        const float out = side % 2 == 0 ? -1.0f : 1.0f;
        const Vec3 dry = alongZ ? Vec3(edge - out * 0.8f, 0.0f, t) : Vec3(t, 0.0f, edge - out * 0.8f);
        const Vec3 wet = alongZ ? Vec3(edge + out * 1.5f, -0.6f, t) : Vec3(t, -0.6f, edge + out * 1.5f);
        if (!inWater(wet)) continue;
        bank = dry;
        splash = wet;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

TEST(Oyente, ASplashBesideThePlayerIsHeardOnEveryRiverLayout) {
  // Edge rivers on each of the four sides, and middle rivers across and along the field.
  for (int level : {0, 1, 2, 3, 6, 7}) {
    rp::Store::useInMemory();
    scenes::registerAll();
    TestWorld w;
    support::nivelDesdeMenu(w, level);
    w.step();
    CreadorEscenario* g = nullptr;
    for (rp::Object* o : w.engine().objects())
      if ((g = o->getComponent<CreadorEscenario>())) break;
    ASSERT_NE(g, nullptr);
    Vec3 bank, splash;
    ASSERT_TRUE(bankAndSplash(*g, bank, splash)) << "level " << level;
    rp::Object& player = Jugador::inst->object();
    player.setPosition(bank);
    w.step(2);
    rp::AudioDevice& device = rp::AudioDevice::get();
    device.clearPlays();
    Sonido::Inst->Sonido3D(0, 0.2f, splash, 12.0f);
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_EQ(device.plays()[0].position, splash);
    EXPECT_GT(device.distanceGain(splash, 12.0f), 0.5f)
        << "level " << level << ": the splash at " << splash.x << ", " << splash.z << " with the listener at "
        << device.listenerPosition().x << ", " << device.listenerPosition().z;
  }
}
