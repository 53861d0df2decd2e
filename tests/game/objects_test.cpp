// The pushable objects: counting at the water, splashing, burning, floating, drifting and the pull.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Objetos.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderComponents.h"
#include "scenes/Scenes.h"
#include "support/game/SoundRecord.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;
using namespace support;

namespace {

class Objects : public GameTest {};

struct Mundo {
  Particulas* pool = nullptr;
  Sonido* sonido = nullptr;
};

// The sound manager and the effect pool of a level, and the water's values of a level with the
// given last digit.
Mundo servicios(TestWorld& w, int nivel = 0) {
  Mundo m;
  w.build([&](rp::Engine& e) {
    e.create("Info")->addComponent<Info>();
    scenes::buildSound(e, 1);
    scenes::buildEffectPool(e);
    e.create("Agua")->addComponent<Agua>();
  });
  m.pool = Particulas::inst.get();
  m.sonido = Sonido::Inst.get();
  Info::nivel = nivel;
  w.step();
  return m;
}

Objetos* objeto(rp::Engine& e, int tipo, Vec3 p) {
  Object* o = e.instantiate(*rp::Resources::load("Objetos/" + std::to_string(tipo)), p, rp::identityQuat());
  return o->getComponent<Objetos>();
}

int salpicaduras() { return playCount(ClipSplash1) + playCount(ClipSplash2) + playCount(ClipSplash3); }

// Frames until the count first rises, or -1.
int hastaContar(TestWorld& w, int maximo = 200) {
  for (int paso = 1; paso <= maximo; ++paso) {
    w.step();
    if (Interfaz::cantObj > 0.0f) return paso;
  }
  return -1;
}

TEST_F(Objects, ObjectCountsOnceOnItsFirstWaterEntryAndSplashesAtTheSurfaceLater) {
  TestWorld w(0.02);
  Mundo m = servicios(w);
  volumen(w.engine(), "Agua", Vec3(0.0f, -1.0f, 0.0f), Vec3(10.0f, 2.0f, 10.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(2.0f, 0.6f, 1.0f));
  ASSERT_GT(hastaContar(w), 3);  // it falls a while before it meets the water
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  EXPECT_TRUE(campos(*o)["contada"].get<bool>());
  ASSERT_EQ(salpicaduras(), 1);
  for (auto& p : plays())
    if (p.clip >= 0 && p.clip <= 2) {
      EXPECT_EQ(p.volume, 0.2f);
      EXPECT_EQ(p.maxDistance, 12.0f);
      EXPECT_EQ(p.spatialBlend, 1.0f);
    }
  // 0.2 s after the entry the splash shows at the surface, under the object, stood up.
  w.step(9);
  EXPECT_TRUE(activas(m.pool, "Salpicadura").empty());
  w.step();
  ASSERT_EQ(activas(m.pool, "Salpicadura").size(), 1u);
  Object* fx = activas(m.pool, "Salpicadura")[0];
  EXPECT_EQ(fx->position().y, -0.6f);
  EXPECT_EQ(fx->position().x, o->object().position().x);
  EXPECT_EQ(fx->position().z, o->object().position().z);
  EXPECT_NEAR(fx->localEulerAngles().x, 270.0f, 1e-3f);
  // Out of the water and back in: no second count and no second splash.
  o->object().setPosition(Vec3(20.0f, 2.0f, 0.0f));
  w.runFor(1.0);
  o->object().setPosition(Vec3(2.0f, 0.0f, 1.0f));
  w.runFor(1.0);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  EXPECT_EQ(salpicaduras(), 1);
}

TEST_F(Objects, ObjectDestroyedBeforeItsSplashShowsNone) {
  TestWorld w(0.02);
  Mundo m = servicios(w);
  volumen(w.engine(), "Agua", Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f, 2.0f, 10.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(0.0f, 0.0f, 0.0f));
  ASSERT_GT(hastaContar(w), 0);
  w.engine().destroy(&o->object());
  w.runFor(0.5);
  EXPECT_TRUE(activas(m.pool, "Salpicadura").empty());
}

// An object in a fire patch at the origin, with water at x = 10; gravity off, so that it stays
// where the test puts it.
constexpr Vec3 kEnFuego{0.0f, 0.3f, 0.0f}, kEnAgua{10.0f, 0.3f, 0.0f};
rp::Ref<Object> enElFuego(TestWorld& w) {
  volumen(w.engine(), "Fuego", Vec3(0.0f), Vec3(2.0f));
  volumen(w.engine(), "Agua", Vec3(10.0f, 0.0f, 0.0f), Vec3(2.0f));
  Objetos* o = objeto(w.engine(), 6, kEnFuego);
  o->object().getComponent<rp::Rigidbody>()->setUseGravity(false);
  return &o->object();
}

TEST_F(Objects, BurningObjectGoesAfterFiveSecondsWithItsBurntUpEffectAndClip) {
  TestWorld w(0.02);
  Mundo m = servicios(w);
  rp::Ref<Object> ref = enElFuego(w);
  ref->setLocalScale(Vec3(1.5f));
  w.runFor(0.1);
  // The flames ride on the object, at its scale.
  Object* llamas = ref->find("Llamas");
  ASSERT_NE(llamas, nullptr);
  EXPECT_TRUE(llamas->activeSelf());
  EXPECT_EQ(llamas->localScale(), Vec3(1.5f));
  w.runFor(4.8);
  ASSERT_TRUE(ref);
  ref->setPosition(Vec3(0.5f, 0.3f, 0.0f));
  w.runFor(0.2);
  ASSERT_FALSE(ref);
  // The flames went back to the pool before the object went.
  EXPECT_EQ(llamas->parent(), &m.pool->object());
  EXPECT_FALSE(llamas->activeSelf());
  ASSERT_EQ(activas(m.pool, "Quemado").size(), 1u);
  Object* quemado = activas(m.pool, "Quemado")[0];
  EXPECT_NEAR(quemado->position().x, 0.5f, 1e-4f);
  EXPECT_EQ(quemado->localScale(), Vec3(1.5f));
  auto clip = plays(16);
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_EQ(clip[0].volume, 0.3f);
  EXPECT_EQ(clip[0].maxDistance, 12.0f);
  EXPECT_EQ(Interfaz::cantObj, 0.0f);
}

TEST_F(Objects, FirstWaterEntryPutsOutTheFireButCountedObjectsStillBurn) {
  TestWorld w(0.02);
  servicios(w);
  // Saved: it reaches the water for the first time while burning.
  rp::Ref<Object> a = enElFuego(w);
  w.runFor(2.0);
  a->setPosition(kEnAgua);
  w.runFor(0.1);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  Object* llamas = a->find("Llamas");
  ASSERT_NE(llamas, nullptr);
  EXPECT_FALSE(llamas->activeSelf());  // out at once, and left on the object
  w.runFor(6.0);
  EXPECT_TRUE(a);
  // Counted before, then into the fire: the water no longer saves it.
  a->setPosition(kEnFuego);
  w.runFor(1.0);
  a->setPosition(kEnAgua);
  w.runFor(3.9);
  EXPECT_TRUE(a);
  w.runFor(0.2);
  EXPECT_FALSE(a);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
}

TEST_F(Objects, TwoFireEntriesBurnOnTheFirstsClockEvenThroughTheWater) {
  TestWorld w(0.02);
  servicios(w);
  rp::Ref<Object> a = enElFuego(w);
  w.runFor(1.0);
  a->setPosition(Vec3(5.0f, 0.3f, 0.0f));
  w.runFor(1.0);
  a->setPosition(kEnFuego);  // second burn, 2 s after the first
  w.runFor(1.0);
  a->setPosition(kEnAgua);  // the first water entry stops only the newest burn
  w.runFor(0.5);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  w.runFor(1.4);
  EXPECT_TRUE(a);
  w.runFor(0.3);
  EXPECT_FALSE(a);
}

struct Flotante {
  Objetos* o;
  rp::Rigidbody* rb;
};

TEST_F(Objects, FloatLineIsSetAtTheEndOfTheFirstFrame) {
  TestWorld w(0.02);
  servicios(w);
  Objetos* cero = objeto(w.engine(), 0, Vec3(0.0f, 5.0f, 0.0f));
  Objetos* otro = objeto(w.engine(), 3, Vec3(5.0f, 5.0f, 0.0f));
  EXPECT_EQ(campos(*cero)["nivel"], 0.0f);
  w.step();
  EXPECT_FLOAT_EQ(campos(*cero)["nivel"].get<float>(), -0.6f + 0.4f);
  EXPECT_EQ(campos(*otro)["nivel"], 0.0f);
  EXPECT_EQ(campos(*otro)["corriente"][0], 2.5f);
}

TEST_F(Objects, ObjectsFloatAtTheirWeightAndDriftSlowerWhenHeavier) {
  TestWorld w(0.02);
  servicios(w);
  // A deep pool of water with the floor's top level at 0; the current runs along +x.
  volumen(w.engine(), "Agua", Vec3(0.0f, -3.0f, 0.0f), Vec3(400.0f, 6.0f, 40.0f));
  std::vector<Flotante> f;
  for (int tipo : {0, 6}) {
    for (float masa : {0.5f, 1.5f}) {
      Objetos* o = objeto(w.engine(), tipo, Vec3(0.0f, -0.3f, static_cast<float>(f.size()) * 4.0f - 6.0f));
      rp::Rigidbody* rb = o->object().getComponent<rp::Rigidbody>();
      rb->setMass(masa);
      f.push_back({o, rb});
    }
  }
  w.runFor(12.0);
  for (size_t i = 0; i < f.size(); ++i) {
    SCOPED_TRACE(i);
    nlohmann::json c = campos(*f[i].o);
    float linea = c["nivel"].get<float>();
    float peso = f[i].rb->mass() * 9.81f;
    float hundido = linea - f[i].o->object().position().y;
    EXPECT_NEAR(hundido, peso / c["floatingPower"].get<float>(), 0.03f);
    EXPECT_TRUE(c["underWater"].get<bool>());
    EXPECT_EQ(f[i].rb->drag(), 3.0f);
    EXPECT_EQ(f[i].rb->angularDrag(), 1.0f);
    // Force over mass, damped at 3 per second: v = (v + a dt) / (1 + 3 dt) settles at a / 3.
    float terminal = 2.5f / f[i].rb->mass() / 3.0f;
    EXPECT_NEAR(f[i].rb->velocity().x, terminal, terminal * 0.05f);
  }
  EXPECT_LT(f[1].rb->velocity().x, f[0].rb->velocity().x);
}

TEST_F(Objects, AboveItsLineInTheWaterAnObjectDriftsWithoutBuoyancyAndTakesAirDamping) {
  TestWorld w(0.02);
  servicios(w);
  volumen(w.engine(), "Agua", Vec3(0.0f, 0.0f, 0.0f), Vec3(400.0f, 4.0f, 40.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(0.0f, -0.5f, 0.0f));
  rp::Rigidbody* rb = o->object().getComponent<rp::Rigidbody>();
  rb->setUseGravity(false);
  w.runFor(0.2);
  EXPECT_EQ(rb->drag(), 3.0f);
  // Exactly on the float line counts as above it.
  rb->setVelocity(Vec3(0.0f));
  o->object().setPosition(Vec3(0.0f, 0.0f, 0.0f));
  w.step();
  EXPECT_FALSE(campos(*o)["underWater"].get<bool>());
  EXPECT_EQ(rb->drag(), 0.0f);
  EXPECT_EQ(rb->angularDrag(), 0.05f);
  o->object().setPosition(Vec3(0.0f, 0.5f, 0.0f));
  rb->setVelocity(Vec3(0.0f));
  w.step();
  Vec3 v0 = rb->velocity();
  w.step();
  Vec3 dv = rb->velocity() - v0;
  EXPECT_NEAR(dv.x, 2.5f / rb->mass() * 0.02f, 1e-5f);
  EXPECT_NEAR(dv.y, 0.0f, 1e-6f);
}

TEST_F(Objects, MagnetAndTornadoPullAlikeWhateverTheMass) {
  TestWorld w(0.02);
  servicios(w);
  Jugador::atraccion = 50.0f;  // as the level's player sets it
  struct Caso {
    const char* tag;
    Vec3 centro, pos;
    Vec3 dv;  // in one step
  };
  const float d = 0.02f;
  const Caso casos[] = {
      {"Iman", {0, 0, 0}, {1.5f, 0, 2}, Vec3(-0.6f, 0, -0.8f) * 50.0f * d},
      {"Tornado", {20, 0, 0}, {20, 0, 2}, Vec3(0, 11.5f * d, -5.0f * d)},
      {"Tornado", {40, 0, 0}, {40.000001f, 0, 0}, Vec3(0, 11.5f * d, 0)},
      {"Iman", {60, 0, 0}, {60, 0.000005f, 0}, Vec3(0.0f)},
  };
  std::vector<std::pair<const Caso*, rp::Rigidbody*>> cuerpos;
  for (const Caso& c : casos) {
    volumen(w.engine(), c.tag, c.centro, Vec3(8.0f));
    for (float masa : {0.3f, 3.0f}) {
      Objetos* o = objeto(w.engine(), 2, c.pos);
      rp::Rigidbody* rb = o->object().getComponent<rp::Rigidbody>();
      rb->setMass(masa);
      rb->setUseGravity(false);
      cuerpos.push_back({&c, rb});
    }
  }
  // The two masses share a place; they must not push each other apart.
  rp::PhysicsSystem::get().setLayerCollision(6, 6, false);
  // The first pull is worked out where the object was placed; it shows as the first velocity.
  std::vector<Vec3> primera(cuerpos.size(), Vec3(0.0f));
  for (int paso = 0; paso < 6; ++paso) {
    w.step();
    for (size_t i = 0; i < cuerpos.size(); ++i)
      if (primera[i] == Vec3(0.0f)) primera[i] = cuerpos[i].second->velocity();
  }
  for (size_t i = 0; i < cuerpos.size(); ++i) {
    SCOPED_TRACE(i);
    Vec3 e = cuerpos[i].first->dv;
    EXPECT_NEAR(primera[i].x, e.x, 1e-5f);
    EXPECT_NEAR(primera[i].y, e.y, 1e-5f);
    EXPECT_NEAR(primera[i].z, e.z, 1e-5f);
  }
}

TEST_F(Objects, ObjectTemplatesAreTenDistinctFloatingKinds) {
  TestWorld w;
  std::set<std::string> mallas;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    Object* t = rp::Resources::load("Objetos/" + std::to_string(k));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag(), "Objeto");
    EXPECT_EQ(t->layer(), 6);
    EXPECT_TRUE(t->activeSelf());
    Objetos* o = t->getComponent<Objetos>();
    ASSERT_NE(o, nullptr);
    nlohmann::json c = campos(*o);
    EXPECT_EQ(c["id"], k);
    EXPECT_GT(c["floatingPower"].get<float>(), 0.0f);
    auto* rb = t->getComponent<rp::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // One collider, so that a water volume gives one stay step.
    std::vector<rp::Collider*> cols;
    t->getComponentsInChildren(cols, true);
    EXPECT_EQ(cols.size(), 1u);
    mallas.insert(t->getComponent<rp::MeshRenderer>()->mesh);
  }
  EXPECT_EQ(mallas.size(), 10u);
}

}  // namespace
