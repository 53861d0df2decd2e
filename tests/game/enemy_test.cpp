// The patrolling enemy: its side list, where each leg heads, the arrival test and a real patrol on
// the navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Objetos.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/Animator.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Engine;
using rp::NavAgent;
using rp::Object;
using rp::Vec3;

namespace {

// A floor piece as the generator builds it: a unit block scaled to its size, top at y = 0.
Object* floorPiece(Engine& e, Vec3 centreXZ, Vec3 size) {
  Object* o = e.create("Suelo");
  o->setPosition({centreXZ.x, -size.y * 0.5f, centreXZ.z});
  o->setLocalScale(size);
  o->addComponent<rp::NavFloor>();
  return o;
}

struct Patrol {
  Enemigo* en = nullptr;
  NavAgent* agent = nullptr;
  rp::Animator* anim = nullptr;
  Object* floor = nullptr;
};

// The enemy as the generator hands it over: cloned inactive, given its floor and sides, activated.
// With `walks` false its agent is switched off, so the test moves the enemy itself.
Patrol makePatrol(TestWorld& w, std::vector<int> sides, bool walks = true, Vec3 start = {11.0f, 0.0f, 1.0f},
                  Vec3 floorSize = {12.0f, 1.0f, 8.0f}) {
  Patrol p;
  w.build([&](Engine& e) {
    p.floor = floorPiece(e, {6.0f, 0.0f, 4.0f}, floorSize);
    Object* o = e.create("Enemigo");
    o->setActive(false);
    o->setPosition(start);
    p.anim = o->addComponent<rp::Animator>();
    p.agent = o->addComponent<NavAgent>();
    p.agent->speed = 4.0f;
    p.agent->acceleration = 12.0f;
    p.agent->angularSpeed = 360.0f;
    p.agent->stoppingDistance = 0.0f;
    p.agent->setEnabled(walks);
    p.en = o->addComponent<Enemigo>();
    p.en->nav = p.agent;
    p.en->anim = p.anim;
    p.en->suelo = p.floor;
    p.en->aguas = sides;
    o->setActive(true);
  });
  return p;
}

std::set<int> asSet(const std::vector<int>& v) { return {v.begin(), v.end()}; }

}  // namespace

TEST(Enemigo, FirstFrameDrawsASideAndLeavesTheOthers) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    TestWorld w(1.0 / 60.0, seed);
    Patrol p = makePatrol(w, {1, 0, 2});
    EXPECT_EQ(Enemigo::inst.get(), p.en);
    EXPECT_EQ(p.en->margenActual(), 0.0f);  // nothing before the first frame
    w.step();
    EXPECT_EQ(p.en->margenActual(), 0.6f);
    EXPECT_TRUE(p.anim->getBool("caminar"));
    ASSERT_EQ(p.en->aguas.size(), 2u);
    std::set<int> all = asSet(p.en->aguas);
    all.insert(p.en->ladoActual());
    EXPECT_EQ(all, (std::set<int>{0, 1, 2}));
    // Standing: a side, but no destination and no step taken.
    EXPECT_FALSE(p.agent->hasPath());
    w.step(30);
    EXPECT_EQ(p.en->object().position(), Vec3(11.0f, 0.0f, 1.0f));
  }
}

TEST(Enemigo, TargetsLieJustInsideTheirEdge) {
  rp::Random::seed(7);
  const Enemigo::Rectangulo r{2.0f, 14.0f, -1.0f, 9.0f};
  for (int i = 0; i < 400; ++i) {
    Vec3 a = Enemigo::Objetivo(0, r, 0.6f), b = Enemigo::Objetivo(1, r, 0.6f);
    Vec3 c = Enemigo::Objetivo(2, r, 0.6f), d = Enemigo::Objetivo(3, r, 0.6f);
    EXPECT_FLOAT_EQ(a.x, 2.6f);
    EXPECT_FLOAT_EQ(b.x, 13.4f);
    EXPECT_FLOAT_EQ(c.z, -0.4f);
    EXPECT_FLOAT_EQ(d.z, 8.4f);
    for (Vec3 t : {a, b}) {
      EXPECT_GE(t.z, 0.0f);
      EXPECT_LE(t.z, 8.0f);
    }
    for (Vec3 t : {c, d}) {
      EXPECT_GE(t.x, 3.0f);
      EXPECT_LE(t.x, 13.0f);
    }
    for (Vec3 t : {a, b, c, d}) EXPECT_EQ(t.y, 0.0f);
  }
  EXPECT_EQ(Enemigo::Objetivo(4, r, 0.6f), Vec3(0.0f));
  EXPECT_EQ(Enemigo::Objetivo(-1, r, 0.6f), Vec3(0.0f));

  // The rectangle comes from the piece's world position and its own scale, whatever its parent's.
  TestWorld w;
  w.build([](Engine& e) {
    Object* parent = e.create("Padre");
    parent->setLocalScale({2.0f, 2.0f, 2.0f});
    parent->setPosition({1.0f, 0.0f, 1.0f});
    Object* s = e.create("Suelo", parent);
    s->setLocalPosition({3.0f, -0.25f, 2.0f});
    s->setLocalScale({6.0f, 0.5f, 4.0f});
    Enemigo::Rectangulo q = Enemigo::RectanguloSuelo(*s);
    EXPECT_FLOAT_EQ(q.minX, 7.0f - 3.0f);
    EXPECT_FLOAT_EQ(q.maxX, 7.0f + 3.0f);
    EXPECT_FLOAT_EQ(q.minZ, 5.0f - 2.0f);
    EXPECT_FLOAT_EQ(q.maxZ, 5.0f + 2.0f);
  });
}

// The arrival test counts height, and arrival, the next side and the new destination come in one
// frame. The agent is off, so the enemy stands wherever the test puts it.
TEST(Enemigo, ArrivalWithinPointTwoInThreeDimensions) {
  TestWorld w;
  Patrol p = makePatrol(w, {1, 0, 2}, /*walks=*/false);
  w.step();
  p.en->EmpezarBusqueda();
  ASSERT_TRUE(p.agent->hasPath());
  const int first = p.en->ladoActual();
  const Vec3 target = p.agent->destination();
  Object& o = p.en->object();

  o.setPosition(target + Vec3(0.0f, 0.25f, 0.0f));  // right above, too high
  w.step(5);
  EXPECT_EQ(p.en->ladoActual(), first);
  o.setPosition(target + Vec3(0.19f, 0.0f, 0.0f));
  w.step();
  EXPECT_NE(p.en->ladoActual(), first);
  EXPECT_NE(p.agent->destination(), target);
  // The side just left goes back into the list; the new one comes out of it.
  EXPECT_EQ(asSet(p.en->aguas).count(first), 1u);
  EXPECT_EQ(asSet(p.en->aguas).count(p.en->ladoActual()), 0u);
}

TEST(Enemigo, TwoCallsLeaveTwoLegsAndTheSecondDestination) {
  TestWorld w;
  Patrol p = makePatrol(w, {1, 0, 2}, /*walks=*/false);
  w.step();
  p.en->EmpezarBusqueda();
  const Vec3 firstTarget = p.agent->destination();
  const int firstSide = p.en->ladoActual();
  p.en->EmpezarBusqueda();
  const Vec3 secondTarget = p.agent->destination();
  const int secondSide = p.en->ladoActual();
  EXPECT_NE(secondSide, firstSide);
  EXPECT_NE(secondTarget, firstTarget);

  // The first leg still tests its own target: reaching it starts a further leg.
  p.en->object().setPosition(firstTarget);
  w.step();
  EXPECT_NE(p.agent->destination(), secondTarget);
}

TEST(Enemigo, PatrolOnTheMeshVisitsEverySideNeverTheSameTwice) {
  struct Case {
    std::vector<int> sides;
    std::set<int> visited;
  };
  for (const Case& c : {Case{{1, 0, 2}, {0, 1, 2}}, Case{{3, 1}, {1, 3}}, Case{{2, 3, 0}, {0, 2, 3}}}) {
    TestWorld w(1.0 / 60.0, 3);
    Patrol p = makePatrol(w, c.sides);
    w.step();
    const int standing = p.en->ladoActual();
    p.en->EmpezarBusqueda();
    std::vector<int> legs{p.en->ladoActual()};
    std::vector<Vec3> targets{p.agent->destination()};
    for (int i = 0; i < 60 * 90; ++i) {
      w.step();
      if (p.en->ladoActual() != legs.back()) {
        legs.push_back(p.en->ladoActual());
        targets.push_back(p.agent->destination());
      }
    }
    ASSERT_GE(legs.size(), 12u) << "the patrol stalled";
    EXPECT_NE(legs.front(), standing);
    for (size_t i = 1; i < legs.size(); ++i) EXPECT_NE(legs[i], legs[i - 1]);
    EXPECT_EQ(asSet(legs), c.visited);
    if (c.sides.size() == 2) {
      for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i], i % 2 == 0 ? legs[0] : standing);
    }
    // Each destination is on the floor at its side.
    for (size_t i = 0; i < legs.size(); ++i) {
      Vec3 t = targets[i];
      EXPECT_NEAR(t.y, 0.0f, 0.06f);
      switch (legs[i]) {
        case 0: EXPECT_NEAR(t.x, 0.6f, 1e-3f); break;
        case 1: EXPECT_NEAR(t.x, 11.4f, 1e-3f); break;
        case 2: EXPECT_NEAR(t.z, 0.6f, 1e-3f); break;
        case 3: EXPECT_NEAR(t.z, 7.4f, 1e-3f); break;
      }
    }
  }
}

TEST(Enemigo, FewerThanTwoSidesStandsStillAndSaysSoOnce) {
  for (const std::vector<int>& sides : {std::vector<int>{}, std::vector<int>{2}}) {
    TestWorld w;
    Patrol p = makePatrol(w, sides);
    w.step();
    EXPECT_TRUE(p.anim->getBool("caminar"));
    p.en->EmpezarBusqueda();
    p.en->EmpezarBusqueda();
    w.step(60);
    EXPECT_FALSE(p.agent->hasPath());
    EXPECT_EQ(p.en->object().position(), Vec3(11.0f, 0.0f, 1.0f));
    EXPECT_EQ(w.countLogged("Enemigo"), 1);
  }
}

// On a floor too small to part its sides every leg arrives the moment it begins. The legs still
// alternate, a few each frame, and nothing overflows.
TEST(Enemigo, LegsThatArriveAtOnceDoNotRunAway) {
  TestWorld w;
  Patrol p = makePatrol(w, {0, 1}, /*walks=*/false, /*start=*/{6.0f, 0.0f, 4.0f}, /*floorSize=*/{1.2f, 1.0f, 2.0f});
  w.step();
  p.en->EmpezarBusqueda();
  int side = p.en->ladoActual();
  w.step(10);
  EXPECT_TRUE(side == 0 || side == 1);
  EXPECT_TRUE(p.en->ladoActual() == 0 || p.en->ladoActual() == 1);
  EXPECT_EQ(p.en->aguas.size(), 1u);
}

// On the levels with holes, every leg of the patrol ends within the time a walk across its floor
// piece takes, even where a target falls into a hole's carved area or the edge's erosion.
TEST(Enemigo, NoLegStallsOnTheLevelsWithHoles) {
  scenes::registerAll();
  for (int level : {24, 29, 44, 49, 54, 59, 64, 69}) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      rp::Store::useInMemory();
      TestWorld w(1.0 / 60.0, seed);
      support::nivelDesdeMenu(w, level);
      w.step();
      Enemigo* en = Enemigo::inst.get();
      ASSERT_NE(en, nullptr) << "level " << level;
      // The objects play no part in where the enemy can walk; without them the run is quick.
      for (Object* o : w.engine().objects())
        if (o->getComponent<Objetos>()) o->setActive(false);
      const Enemigo::Rectangulo r = Enemigo::RectanguloSuelo(*en->suelo);
      const float longest = (r.maxX - r.minX + r.maxZ - r.minZ) / en->nav->speed + 2.0f;
      Vec3 destino = en->nav->destination();
      double desde = -1.0, peor = 0.0;
      for (int f = 0; f < 60 * 25; ++f) {
        w.step();
        if (!en->nav->hasPath() && desde < 0.0) continue;  // the wheel is still spinning
        const double t = w.engine().time();
        if (desde < 0.0 || en->nav->destination() != destino) {
          if (desde >= 0.0) peor = std::max(peor, t - desde);
          destino = en->nav->destination();
          desde = t;
        }
      }
      ASSERT_GE(desde, 0.0) << "level " << level << " seed " << seed << ": the patrol never started";
      peor = std::max(peor, w.engine().time() - desde);
      EXPECT_LE(peor, longest) << "level " << level << " seed " << seed;
    }
  }
}
