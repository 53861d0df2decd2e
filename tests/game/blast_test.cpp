// The explosion's push and the tornado's volume, on bare bodies and on the level's own effect
// templates and pushable objects, with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/Explosion.h"
#include "SCRIPTS/Objetos.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "SCRIPTS/Tornado.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;

namespace {

// A weightless body of mass `masa` at `donde`, so that only the blast moves it.
rp::Rigidbody* cuerpo(rp::Engine& e, Vec3 donde, const std::string& tag, float masa = 2.0f) {
  Object* o = e.create("Cuerpo");
  o->setTag(tag);
  o->setPosition(donde);
  auto* rb = o->addComponent<rp::Rigidbody>(masa);
  rb->setUseGravity(false);
  return rb;
}

TEST(Explosion, OneImpulsePerColliderFoundOnBodiesTaggedObjetoOnly) {
  const float F = 10.0f, r = 5.0f, u = 1.0f;
  struct Caso {
    const char* que;
    const char* tag;
    int propios;   // colliders on the body's own object
    int hijos;     // colliders on a child object without a body
    float x;       // distance from the blast
    int impulsos;  // expected pushes
  };
  const Caso casos[] = {
      {"one collider", "Objeto", 1, 0, 3.0f, 1},
      {"two colliders of one object", "Objeto", 2, 0, 3.0f, 2},
      {"a child collider without a body", "Objeto", 0, 1, 3.0f, 0},
      {"own and child collider", "Objeto", 1, 1, 3.0f, 1},
      {"another tag", "Gema", 1, 0, 3.0f, 0},
      {"no tag", "", 1, 0, 3.0f, 0},
      {"out of reach", "Objeto", 1, 0, 5.6f, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    TestWorld w(0.02);
    rp::Rigidbody* rb = nullptr;
    Object* fx = nullptr;
    const Vec3 B(c.x, 0.0f, 0.0f);
    w.build([&](rp::Engine& e) {
      rb = cuerpo(e, B, c.tag);
      for (int i = 0; i < c.propios; ++i) rb->object().addComponent<rp::SphereCollider>(0.3f);
      for (int i = 0; i < c.hijos; ++i)
        e.create("Pieza", &rb->object())->addComponent<rp::BoxCollider>(Vec3(0.4f));
      fx = e.create("Explosion");
      fx->addComponent<Explosion>(F, r, u);
      fx->setActive(false);
    });
    w.step();
    fx->setActive(true);
    w.step();
    // Each push: F (1 - d / r) along the line from the blast point lowered by u to the body.
    auto empujes = [&](Vec3 b) {
      if (rp::magnitude(b) > r) return Vec3(0.0f);
      Vec3 dir = rp::normalized(b - Vec3(0.0f, -u, 0.0f));
      return dir * (F * (1.0f - rp::magnitude(b) / r) / rb->mass()) * static_cast<float>(c.impulsos);
    };
    Vec3 esperado = empujes(B);
    EXPECT_LT(rp::distance(rb->velocity(), esperado), 1e-3f) << rb->velocity().x << " " << rb->velocity().y;
    // Every enabling bursts again, from where the body is now.
    esperado += empujes(rb->position());
    fx->setActive(false);
    fx->setActive(true);
    w.step();
    EXPECT_LT(rp::distance(rb->velocity(), esperado), 1e-3f);
  }
}

TEST(Tornado, VolumeIsOnForFourAndAHalfSecondsOfScaledTime) {
  struct Caso {
    double pausaDesde;  // scaled seconds after the enabling when the game pauses
    int cuadrosEnPausa;
  };
  const Caso casos[] = {{-1.0, 0}, {1.0, 900}, {4.4, 3000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.pausaDesde);
    TestWorld w(0.02);
    Object* fx = nullptr;
    rp::CapsuleCollider* col = nullptr;
    w.build([&](rp::Engine& e) {
      fx = e.create("Tornado");
      Object* v = e.create("Volumen", fx);
      v->setTag("Tornado");
      col = v->addComponent<rp::CapsuleCollider>(2.0f, 5.0f);
      col->setTrigger(true);
      col->setEnabled(false);
      fx->addComponent<Tornado>()->col = col;
      fx->setActive(false);
    });
    fx->setActive(true);
    EXPECT_TRUE(col->enabled());
    if (k.pausaDesde >= 0.0) {
      w.runFor(k.pausaDesde);
      w.engine().setTimeScale(0.0f);
      w.step(k.cuadrosEnPausa);
      EXPECT_TRUE(col->enabled());
      w.engine().setTimeScale(1.0f);
    }
    // Scaled seconds since the enabling, whatever the pause.
    w.runFor(4.5 - w.engine().time() - 0.03);
    EXPECT_TRUE(col->enabled());
    w.step(3);
    EXPECT_FALSE(col->enabled());
  }
  // Switched off early by the pool: the volume stays as it was, and the next enabling starts a
  // fresh 4.5 s.
  TestWorld w(0.02);
  Object* fx = w.engine().create("Tornado");
  auto* col = fx->addComponent<rp::CapsuleCollider>(2.0f, 5.0f);
  col->setEnabled(false);
  fx->addComponent<Tornado>()->col = col;
  w.runFor(2.0);
  fx->setActive(false);
  w.runFor(1.0);
  fx->setActive(true);
  w.runFor(4.0);
  EXPECT_TRUE(col->enabled());
  w.runFor(0.6);
  EXPECT_FALSE(col->enabled());
}

// ---------------------------------------------------------------- the level's effects

struct Nivel {
  Particulas* pool = nullptr;
  std::vector<Objetos*> objetos;
};

using scenes::kEfectos;

// A floor, the effect pool, and pushable objects of the level's kinds at `donde`.
Nivel nivel(TestWorld& w, const std::vector<Vec3>& donde) {
  scenes::registerAll();
  Nivel n;
  w.build([&](rp::Engine& e) {
    scenes::buildEffectPool(e);
    Object* s = e.create("Suelo");
    s->setPosition(Vec3(0.0f, -0.5f, 0.0f));
    s->addComponent<rp::BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    for (size_t i = 0; i < donde.size(); ++i) {
      Object* o = e.instantiate(*rp::Resources::load("Objetos/" + std::to_string(i % 10)), donde[i], rp::identityQuat());
      n.objetos.push_back(o->getComponent<Objetos>());
    }
  });
  n.pool = Particulas::inst.get();
  w.runFor(1.0);  // settle on the floor
  return n;
}

Object* soltar(Nivel& n, int efecto, Vec3 donde) {
  Object* fx = n.pool->GetObject(efecto);
  fx->setPosition(donde);
  fx->setActive(true);
  return fx;
}

TEST(EfectosDelNivel, EffectFourScattersThePileAndEffectFiveLiftsWhatItHolds) {
  {
    // Effect 3 is a plain burst: neither push nor lift. The other two are stored switched off, so
    // that the pool's copies go off only where they are released.
    TestWorld w;
    scenes::registerAll();
    for (int i : {FxPowerUp4, FxPowerUp5, FxPowerUp6}) {
      Object* t = rp::Resources::load(kEfectos[i]);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->getComponentInChildren<Explosion>(true) != nullptr, i == FxPowerUp5) << i;
      EXPECT_EQ(t->getComponentInChildren<Tornado>(true) != nullptr, i == FxPowerUp6) << i;
      EXPECT_EQ(t->activeSelf(), i == FxPowerUp4) << i;
    }
  }
  const std::vector<Vec3> pila = {{1.0f, 0.4f, 0.0f}, {-1.2f, 0.4f, 0.5f}, {0.3f, 0.4f, -1.5f}, {8.0f, 0.4f, 8.0f}};
  {
    TestWorld w(1.0 / 60.0);
    Nivel n = nivel(w, pila);
    std::vector<Vec3> antes;
    for (Objetos* o : n.objetos) antes.push_back(o->object().position());
    const Vec3 caja(0.0f, 0.6f, 0.0f);
    soltar(n, FxPowerUp5, caja);
    w.runFor(0.25);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      Vec3 p = n.objetos[i]->object().position();
      auto plano = [&](Vec3 v) { return rp::magnitude(Vec3(v.x - caja.x, 0.0f, v.z - caja.z)); };
      EXPECT_GT(plano(p), plano(antes[i]) + 1.0f);
      EXPECT_GT(p.y, antes[i].y + 0.3f);
    }
    // Beyond the radius nothing moves.
    EXPECT_LT(rp::distance(n.objetos[3]->object().position(), antes[3]), 0.01f);
  }
  {
    TestWorld w(1.0 / 60.0);
    Nivel n = nivel(w, pila);
    Object* fx = soltar(n, FxPowerUp6, Vec3(0.0f, 0.0f, 0.0f));
    rp::CapsuleCollider* col = fx->getComponent<Tornado>()->col.get();
    ASSERT_TRUE(col);
    EXPECT_TRUE(col->isTrigger());
    EXPECT_EQ(col->object().tag(), "Tornado");
    w.runFor(3.0);
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(n.objetos[i]->object().position().y, 1.0f) << i;
    EXPECT_LT(n.objetos[3]->object().position().y, 0.6f);
    // When the volume goes off, what it held falls back to the floor.
    w.runFor(1.6);
    EXPECT_FALSE(col->enabled());
    w.runFor(1.5);
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(n.objetos[i]->object().position().y, 0.7f) << i;
  }
}

}  // namespace
