// The effect pool, the water, the player controller and its tools, and the floating objects, each
// run headless with the real platform systems.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/Objetos.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneDump.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

using rp::Object;
using rp::Vec3;

namespace {

// Parses a component's field dump as JSON, which lets the tests below check values such as
// "contada", "nivel" or "underWater" by their dumped names instead of through accessors.
nlohmann::json campos(rp::Component& c) { return nlohmann::json::parse(rp::dumpFields(c)); }

// The order matters: a position here is the index given to GetObject, and it must match the id
// stored in each effect's ScriptParticula and the FxBurning constant.
const char* const kEfectos[8] = {"Efectos/Salpicadura", "Efectos/Llamas",   "Efectos/Quemado",
                                 "Efectos/PowerUp4",    "Efectos/PowerUp5", "Efectos/PowerUp6",
                                 "Efectos/Gemas",       "Efectos/GemaRecogida"};

// Class-wide values outlive a world; every test starts from launch values.
void valoresDeArranque() {
  Info::nivel = 0;
  Info::powerUp = 0;
  Interfaz::cantObj = 0.0f;
  Interfaz::inst.reset();
  Info::inst.reset();
  Agua::nivel = 0.0f;
  Agua::corriente = Vec3(0.0f);
  MenuPersonajes::idPers = 0;
  Particulas::inst.reset();
  // The queues and parents are static and keyed by template id, so entries left from one world
  // could be met by a template of the next world that has the same id.
  Particulas::pool.clear();
  Particulas::parents.clear();
  Jugador::inst.reset();
  Jugador::atraccion = 0.0f;
  Escenario::inst.reset();
  Sonido::Inst.reset();
}

// Resets the class-wide values both before and after each test, so neither a previous test's
// values nor this one's reach another world.
class ActorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    valoresDeArranque();
    // The in-memory store goes in before the two keys are written, so the writes land there.
    rp::Store::useInMemory();
    rp::Store::get().setInt("primero", 1);
    rp::Store::get().setInt("efectos", 1);
    scenes::registerAll();
    // The device keeps its play records across worlds. The sound tests count records from the
    // whole list, so plays left from an earlier test would raise their totals.
    rp::AudioDevice::get().clearPlays();
  }
  void TearDown() override {
    valoresDeArranque();
    rp::Store::reset();
  }
};

// ---------------------------------------------------------------- effect pool

// A plain effect template, optionally giving itself back.
Object* efecto(rp::Engine& e, const std::string& nombre, int id = -1, float seg = 0.0f) {
  Object* t = e.createTemplate(nombre);
  // With the default id of -1 no ScriptParticula is added, and a copy then stays out until the
  // test calls RecicleObject. Otherwise id is the pool index to return to and seg is the lifetime
  // in seconds.
  if (id >= 0) t->addComponent<ScriptParticula>(id, seg);
  return t;
}

Particulas* pool(rp::Engine& e, const std::vector<Object*>& plantillas) {
  Particulas* p = nullptr;
  // The template list is filled inside the build callback. Callers inspect the queues right after
  // this returns, without a step, so the pool must already have its list when the build ends and
  // set-up runs.
  e.build([&](rp::Engine& en) {
    p = en.create("Particulas")->addComponent<Particulas>();
    for (Object* t : plantillas) p->prePart.emplace_back(t);
  });
  return p;
}

// Indexing with [] inserts an empty queue for an unknown template. A test that asks whether a
// queue exists at all must use count() instead.
std::deque<rp::Ref<Object>>& cola(Object* plantilla) { return Particulas::pool[plantilla->id()]; }

TEST_F(ActorsTest, PoolStartsWithFiveIdleCopiesOfEachTemplateInTheOrderMade) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Object* b = efecto(w.engine(), "B");
  Particulas* p = pool(w.engine(), {a, b});
  EXPECT_EQ(Particulas::inst.get(), p);
  for (Object* t : {a, b}) {
    auto& q = cola(t);
    ASSERT_EQ(q.size(), 5u);
    // Ids must rise from front to back, which shows that the first copy made is the first one in
    // line.
    int last = 0;
    for (auto& c : q) {
      ASSERT_TRUE(c);
      EXPECT_FALSE(c->activeSelf());
      EXPECT_EQ(c->parent(), &p->object());
      EXPECT_EQ(c->name(), t->name());
      EXPECT_GT(c->id(), last);
      last = c->id();
    }
    EXPECT_EQ(Particulas::GetParent(t->id()), &p->object());
  }
  EXPECT_EQ(Particulas::GetParent(-5), nullptr);
}

// A queue starts with five copies, so the sixth GetObject call finds it empty and must make one.
// Copies come out switched off, and the caller turns them on once they are placed.
TEST_F(ActorsTest, PoolGrowsWhenAllCopiesAreOutAndHandsOutTheLongestIdleFirst) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Particulas* p = pool(w.engine(), {a});
  std::vector<Object*> fuera;
  for (int i = 0; i < 6; ++i) {
    Object* c = p->GetObject(0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->activeSelf());
    c->setActive(true);
    fuera.push_back(c);
  }
  EXPECT_EQ(std::set<Object*>(fuera.begin(), fuera.end()).size(), 6u);
  // The first given back waits at the origin, unscaled and off, behind older idle copies.
  Object* otro = w.engine().create("Quemandose");
  // Hanging the copy under a parent scaled by 3, then moving and scaling it, gives RecicleObject a
  // parent, a position and a scale to undo, none of which is at its resting value.
  otro->setLocalScale(Vec3(3.0f));
  fuera[2]->setParent(otro, true);
  fuera[2]->setPosition(Vec3(3.0f, 4.0f, 5.0f));
  fuera[2]->setLocalScale(Vec3(2.0f));
  for (Object* c : fuera) p->RecicleObject(0, c);
  EXPECT_EQ(cola(a).size(), 6u);
  EXPECT_EQ(fuera[2]->parent(), &p->object());
  EXPECT_EQ(fuera[2]->position(), Vec3(0.0f));
  EXPECT_EQ(fuera[2]->localScale(), Vec3(1.0f));
  EXPECT_FALSE(fuera[2]->activeSelf());
  // The copies went back in the order 0 to 5, so a first-in, first-out queue must hand them out in
  // that same order.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetObject(0), fuera[static_cast<size_t>(i)]);
}

TEST_F(ActorsTest, ScriptParticulaGivesItsCopyBackAfterItsLifetimeUnlessSwitchedOffFirst) {
  TestWorld w(0.02);
  Object* a = efecto(w.engine(), "A", 0, 2.0f);
  Particulas* p = pool(w.engine(), {a});
  // Ten idle seconds, five times the lifetime, pass before any copy is taken. The wait must
  // therefore count from switching on and not from the copy's creation.
  w.runFor(10.0);
  Object* vuelve = p->GetObject(0);
  Object* cortado = p->GetObject(0);
  vuelve->setActive(true);
  cortado->setActive(true);
  EXPECT_EQ(cola(a).size(), 3u);
  w.runFor(1.0);
  // Switching the copy off at 1.0 s ends its wait. The other copy goes on: still active at 1.0 +
  // 0.96 = 1.96 s, and back in the pool by 2.02 s.
  cortado->setActive(false);
  w.runFor(0.96);
  EXPECT_TRUE(vuelve->activeSelf());
  w.runFor(0.06);
  EXPECT_FALSE(vuelve->activeSelf());
  EXPECT_EQ(cola(a).size(), 4u);
  EXPECT_EQ(cola(a).back().get(), vuelve);
  w.runFor(3.0);
  EXPECT_EQ(cola(a).size(), 4u);  // the cut wait gives nothing back
  // Switched on again, it starts a fresh wait.
  cortado->setActive(true);
  // The fresh wait runs the full 2 s: nothing comes back at 1.9 s, and the queue reaches five at
  // 2.1 s. Had the second already spent before the cut been credited, it would have returned by
  // now.
  w.runFor(1.9);
  EXPECT_EQ(cola(a).size(), 4u);
  w.runFor(0.2);
  EXPECT_EQ(cola(a).size(), 5u);
}

// The run lasts four lifetimes of 0.5 s. If an idle copy started its wait while being made, it
// would queue itself a second time and the size would pass five.
TEST_F(ActorsTest, IdleCopiesOfActiveTemplatesNeverGiveThemselvesBack) {
  TestWorld w(0.02);
  Object* a = efecto(w.engine(), "A", 0, 0.5f);
  pool(w.engine(), {a});
  w.runFor(2.0);
  EXPECT_EQ(cola(a).size(), 5u);
}

TEST_F(ActorsTest, TemplateListedTwiceStopsThePoolSetUpThere) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Object* b = efecto(w.engine(), "B");
  Object* c = efecto(w.engine(), "C");
  // Set-up stops at the third entry, the repeat of a. The queues of a and b are complete by then,
  // while c, further down the list, gets none.
  Particulas* p = pool(w.engine(), {a, b, a, c});
  EXPECT_EQ(cola(a).size(), 5u);
  EXPECT_EQ(cola(b).size(), 5u);
  EXPECT_EQ(Particulas::pool.count(c->id()), 0u);
  // Index 3 lies inside the four-entry table, but its template has no queue, so the call must
  // return null just as an index outside the table does.
  EXPECT_EQ(p->GetObject(3), nullptr);
  EXPECT_TRUE(w.logged("listed twice"));
  // Off the table: nothing handed out, nothing taken back.
  EXPECT_EQ(p->GetObject(-1), nullptr);
  EXPECT_EQ(p->GetObject(4), nullptr);
  Object* suelto = w.engine().create("Suelto");
  // An index outside the table leaves the object alone: it is neither switched off nor moved under
  // the pool.
  p->RecicleObject(9, suelto);
  EXPECT_TRUE(suelto->activeSelf());
  EXPECT_EQ(suelto->parent(), nullptr);
}

TEST_F(ActorsTest, EveryEffectIsItsOwnParticleEffectAndReturnsAsTheTableSays) {
  TestWorld w(0.02);
  std::vector<Object*> plantillas;
  for (const char* n : kEfectos) plantillas.push_back(rp::Resources::load(n));
  Particulas* p = pool(w.engine(), plantillas);
  std::set<std::string> looks;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(kEfectos[i]);
    Object* fx = p->GetObject(i);
    ASSERT_NE(fx, nullptr);
    fx->setActive(true);
    std::vector<rp::ParticleSystem*> ps;
    fx->getComponentsInChildren(ps);
    ASSERT_FALSE(ps.empty());
    size_t vivas = 0;
    std::string look;
    for (auto* s : ps) {
      // Ten manual steps simulate 0.2 s of particles without stepping the world, so the
      // ScriptParticula waits do not advance while the looks are being compared.
      for (int k = 0; k < 10; ++k) s->simulate(0.02f);
      vivas += s->particleCount();
      // The dumps of an effect's particle systems are joined into one string. Two effects with
      // identical settings would give the same string and leave the set below eight.
      look += rp::dumpFields(*s);
    }
    EXPECT_GT(vivas, 0u);
    looks.insert(look);
    ScriptParticula* sp = fx->getComponent<ScriptParticula>();
    if (i == FxBurning) {
      EXPECT_EQ(sp, nullptr);  // the burn hands it back itself
    } else {
      ASSERT_NE(sp, nullptr);
      EXPECT_EQ(campos(*sp)["id"], i);
    }
  }
  EXPECT_EQ(looks.size(), 8u);
  // Every self-returning effect is back in its queue within its lifetime.
  w.runFor(6.0);
  for (int i = 0; i < 8; ++i) {
    // The burning copy taken above has no ScriptParticula and nobody returns it here, so its queue
    // stays one short and is left out of the check.
    if (i == FxBurning) continue;
    EXPECT_EQ(cola(plantillas[static_cast<size_t>(i)]).size(), 5u) << kEfectos[i];
  }
}

// ---------------------------------------------------------------- water

Agua* agua(rp::Engine& e) {
  Agua* a = nullptr;
  e.build([&](rp::Engine& en) { a = en.create("Agua")->addComponent<Agua>(); });
  return a;
}

// The current depends on the level number modulo 10. For example, 12 gives 2 and 63 gives 3, which
// both flow along -z, while 39 gives 9 and 64 gives 4, which flow along +x.
TEST_F(ActorsTest, WaterSetsItsCurrentByTheLastDigitAndItsHeight) {
  struct Caso {
    int nivel;
    Vec3 corriente;
  };
  const Caso casos[] = {{0, {2.5f, 0, 0}},  {1, {2.5f, 0, 0}},   {2, {0, 0, -2.5f}}, {3, {0, 0, -2.5f}},
                        {4, {2.5f, 0, 0}},  {5, {2.5f, 0, 0}},   {9, {2.5f, 0, 0}},  {12, {0, 0, -2.5f}},
                        {39, {2.5f, 0, 0}}, {63, {0, 0, -2.5f}}, {64, {2.5f, 0, 0}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nivel);
    TestWorld w;
    Info::nivel = c.nivel;
    Agua::corriente = Vec3(7.0f, 7.0f, 7.0f);  // whatever the generator wrote
    Agua::nivel = 3.0f;
    agua(w.engine());
    // No draw on these digits: the random sequence is untouched.
    rp::Random::seed(77);
    // Peeks at the first number after seed 77, then seeds again. If the step drew anything at all,
    // the draw after it would no longer equal this one.
    int siguiente = rp::Random::range(0, 1000000);
    rp::Random::seed(77);
    w.step();
    EXPECT_EQ(Agua::corriente, c.corriente);
    EXPECT_EQ(Agua::nivel, -0.6f);
    EXPECT_EQ(rp::Random::range(0, 1000000), siguiente);
  }
}

TEST_F(ActorsTest, WaterDrawsItsFlowEitherWayOnDigitsSixSevenAndEight) {
  for (int nivel : {6, 7, 8, 18}) {
    SCOPED_TRACE(nivel);
    TestWorld w;
    Info::nivel = nivel;
    std::set<float> signos;
    // Each round adds another water object to the same world, and its start overwrites the shared
    // current. Forty rounds leave a fair draw almost no chance of showing just one of the two
    // signs.
    for (int vez = 0; vez < 40; ++vez) {
      agua(w.engine());
      w.step();
      Vec3 c = Agua::corriente;
      // Digit 7 flows along x and the digits 6 and 8 along z. Level 18 therefore takes the z
      // branch, and the other axis must be exactly 0.
      float s = nivel % 10 == 7 ? c.x : c.z;
      EXPECT_EQ(std::fabs(s), 2.5f);
      EXPECT_EQ(nivel % 10 == 7 ? c.z : c.x, 0.0f);
      EXPECT_EQ(c.y, 0.0f);
      signos.insert(s);
    }
    EXPECT_EQ(signos.size(), 2u);
    EXPECT_EQ(Agua::nivel, -0.6f);
  }
}

// ---------------------------------------------------------------- player

struct Escena {
  // These pointers are borrowed from the world that the scene was built in and must not be used
  // after that TestWorld is gone.
  Jugador* j = nullptr;
  rp::Joystick* stick = nullptr;
  Escenario* esc = nullptr;
};

// The real player template, floating in empty space (no gravity) so that its velocity shows the
// stick's formula exactly.
Escena jugador(TestWorld& w, Vec3 inicio = Vec3(0.0f)) {
  Escena s;
  w.build([&](rp::Engine& e) {
    s.esc = e.create("Escenario")->addComponent<Escenario>();
    // The start point is a ground position: the z of inicio goes into the second component and its
    // y is dropped.
    s.esc->posPlayer = rp::Vec2(inicio.x, inicio.z);
    s.stick = e.create("Stick")->addComponent<rp::Joystick>();
    // Keyboard input is turned off so that setTestInput is what moves the stick.
    s.stick->useKeyboard = false;
    Object* o = e.instantiate(*rp::Resources::load("Jugador"));
    s.j = o->getComponent<Jugador>();
    // The stick is attached inside the build callback, before the player's first frame can read
    // it.
    s.j->joy = s.stick;
    s.j->rb->setUseGravity(false);
  });
  return s;
}

TEST_F(ActorsTest, PlayerRegistersSetsItsFactorsAndWearsTheSelectedCharacter) {
  // The ids 99 and -1 lie outside the eight models on either side and test the fallback. No step
  // is run, so the look and the factors must be in place as soon as the scene is built.
  for (int id : {0, 3, 7, 99, -1}) {
    SCOPED_TRACE(id);
    MenuPersonajes::idPers = id;
    TestWorld w;
    Escena s = jugador(w);
    EXPECT_EQ(Jugador::inst.get(), s.j);
    EXPECT_EQ(Jugador::atraccion, 50.0f);
    EXPECT_EQ(s.j->velocidad, 1.0f);
    EXPECT_EQ(s.j->orden, 1);
    // A character with no model keeps the scene's look.
    std::string esperado = (id >= 0 && id < 8) ? "personaje/" + std::to_string(id) : "personaje/0";
    EXPECT_EQ(s.j->skin->currentMesh(), esperado);
  }
}

TEST_F(ActorsTest, PlayerStartsAtTheLevelsStartPointAsPlaced) {
  TestWorld w;
  Escena s = jugador(w, Vec3(4.5f, 0.0f, 7.25f));
  // Moves the player away after the build so that the first step has something to correct. All
  // three coordinates must change, including y from 2 back to 0, while the rotation set here must
  // survive.
  s.j->object().setPosition(Vec3(1.0f, 2.0f, 3.0f));
  rp::Quat giro = rp::quatFromEuler(Vec3(0.0f, 30.0f, 0.0f));
  s.j->object().setRotation(giro);
  w.step();
  Vec3 p = s.j->object().position();
  EXPECT_NEAR(p.x, 4.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, 7.25f, 1e-5f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), giro), 1e-3f);
}

TEST_F(ActorsTest, VelocityFollowsTheStickSpeedFactorAndControlSense) {
  struct Caso {
    float h, v, velocidad;
    int orden;
  };
  const Caso casos[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {-0.6f, 0.8f, 1, 1}, {0.3f, -0.4f, 1.4f, 1},
                        {1, 0, 1, -1}, {0.5f, 0.5f, 1.4f, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v << " x" << c.velocidad << " sense " << c.orden);
    TestWorld w(0.02);
    Escena s = jugador(w);
    // Start-up is done in a step of its own, so the next step shows the effect of the stick alone.
    w.step();
    s.j->velocidad = c.velocidad;
    s.j->orden = c.orden;
    // The vertical speed of 3 must pass through untouched: the player replaces x and z and keeps
    // y, or falling and rising would stop whenever it walked.
    s.j->rb->setVelocity(Vec3(0.0f, 3.0f, 0.0f));
    s.stick->setTestInput(c.h, c.v);
    w.step();
    float k = s.j->velMov;
    Vec3 vel = s.j->rb->velocity();
    // The comparison is exact, so the factors are multiplied in a fixed order; regrouping them
    // could change the last bit of the float.
    EXPECT_EQ(vel.x, c.h * k * c.velocidad * 0.02f * static_cast<float>(c.orden));
    EXPECT_EQ(vel.y, 3.0f);
    EXPECT_EQ(vel.z, c.v * k * c.velocidad * 0.02f * static_cast<float>(c.orden));
    // The walk plays at the stick's length times the speed factor.
    EXPECT_FLOAT_EQ(s.j->anim->speed, std::sqrt(c.h * c.h + c.v * c.v) * c.velocidad);
  }
}

TEST_F(ActorsTest, PlayerTurnsTowardItsMotionBySphericalSteps) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  w.step();
  s.stick->setTestInput(1.0f, 0.0f);
  rp::Quat antes = s.j->object().rotation();
  w.step();
  rp::Quat hacia = rp::lookRotation(Vec3(1.0f, 0.0f, 0.0f));
  // One frame covers the fraction velRot * 0.02 of the angle still left, so the turn slows as it
  // closes in. That is why a full second is run before the heading is compared with its target.
  rp::Quat esperado = rp::slerpClamped(antes, hacia, s.j->velRot * 0.02f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), esperado), 0.01f);
  EXPECT_GT(rp::angleBetween(s.j->object().rotation(), antes), 1.0f);
  w.runFor(1.0);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), hacia), 0.1f);
  // Reversed controls: it moves and faces against the stick.
  s.j->orden = -1;
  w.runFor(1.0);
  EXPECT_LT(s.j->rb->velocity().x, 0.0f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), rp::lookRotation(Vec3(-1.0f, 0.0f, 0.0f))), 0.1f);
  // Rising while it moves: the heading tilts with the vertical part of the velocity.
  s.j->orden = 1;
  // A vertical speed of 5.5 equals the horizontal speed at full stick, so the velocity points 45
  // degrees up and both components of the unit heading are near 0.707.
  s.j->rb->setVelocity(Vec3(0.0f, 5.5f, 0.0f));
  w.runFor(1.5);
  Vec3 f = s.j->object().forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.02f);
  EXPECT_NEAR(f.y, std::sqrt(0.5f), 0.02f);
}

TEST_F(ActorsTest, ReleasedStickStopsTheWalkButKeepsHeadingAndPlaybackSpeed) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  w.step();
  // Half a stick leaves the animator at 0.5, a value that is neither the resting nor the full
  // speed, so it can be recognised after release.
  s.stick->setTestInput(0.0f, -0.5f);
  w.runFor(0.3);
  rp::Quat giro = s.j->object().rotation();
  s.j->rb->setVelocity(s.j->rb->velocity() + Vec3(0.0f, -2.0f, 0.0f));
  s.stick->setTestInput(0.0f, 0.0f);
  w.step();
  // Letting go clears x and z in one step with no slowing down, while the -2 added to y remains.
  EXPECT_EQ(s.j->rb->velocity(), Vec3(0.0f, -2.0f, 0.0f));
  EXPECT_EQ(s.j->anim->speed, 0.5f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), giro), 1e-3f);
}

TEST_F(ActorsTest, DisabledPlayerKeepsItsLastVelocity) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  s.stick->setTestInput(1.0f, 0.0f);
  w.runFor(0.2);
  Vec3 v = s.j->rb->velocity();
  // Makes sure the player was really moving, since an unchanged velocity of zero would prove
  // nothing.
  ASSERT_GT(v.x, 1.0f);
  s.j->setEnabled(false);
  s.stick->setTestInput(0.0f, 1.0f);
  w.runFor(0.5);
  EXPECT_EQ(s.j->rb->velocity(), v);
}

TEST_F(ActorsTest, MountingAToolKeepsEarlierOnesInactiveUnderTheMount) {
  TestWorld w;
  Escena s = jugador(w);
  Object* montura = s.j->padreHerramienta.get();
  // With the mount at scale 2, a tool that ends at world scale 1 needs a local scale of 0.5. The
  // turn of 20 degrees shows that the tool follows the mount's rotation but not its size.
  montura->setLocalScale(Vec3(2.0f));
  montura->setLocalEulerAngles(Vec3(0.0f, 20.0f, 0.0f));
  s.j->PonerHerramienta(5);
  Object* primera = s.j->herramienta.get();
  s.j->PonerHerramienta(2);
  Object* segunda = s.j->herramienta.get();
  ASSERT_NE(primera, segunda);
  ASSERT_EQ(montura->childCount(), 2u);
  EXPECT_EQ(primera->parent(), montura);
  EXPECT_FALSE(primera->activeSelf());
  EXPECT_TRUE(segunda->activeSelf());
  EXPECT_EQ(segunda->localPosition(), Vec3(0.0f));
  EXPECT_LT(rp::angleBetween(segunda->localRotation(), rp::identityQuat()), 1e-3f);
  // The template's own size, whatever the mount's scale.
  Vec3 escala = segunda->lossyScale();
  EXPECT_NEAR(escala.x, 1.0f, 1e-5f);
  EXPECT_NEAR(escala.y, 1.0f, 1e-5f);
  EXPECT_NEAR(escala.z, 1.0f, 1e-5f);
}

// A floor of `ancho` x `largo` with its top at y = 0.
Object* suelo(rp::Engine& e, float ancho, float largo, Vec3 centro = Vec3(0.0f)) {
  Object* s = e.create("Suelo");
  // The box is 1 high and centred on its object, so lowering it by 0.5 puts the walking surface at
  // the height of centro.
  s->setPosition(centro + Vec3(0.0f, -0.5f, 0.0f));
  s->addComponent<rp::BoxCollider>(Vec3(ancho, 1.0f, largo));
  return s;
}

TEST_F(ActorsTest, EveryToolIsItsOwnShapeAndReallyShovesObjects) {
  std::set<std::string> mallas, medidas;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    TestWorld w(0.02);
    Escena s;
    Object* caja = nullptr;
    // The crate stands 4 ahead on +z, the direction in which the stick is pushed further down.
    const Vec3 inicio(0.0f, 0.25f, 4.0f);
    w.build([&](rp::Engine& e) {
      suelo(e, 20.0f, 30.0f);
      s.stick = e.create("Stick")->addComponent<rp::Joystick>();
      s.stick->useKeyboard = false;
      // The player is built here and not through jugador(), so it keeps gravity and walks on the
      // floor.
      s.j = e.instantiate(*rp::Resources::load("Jugador"))->getComponent<Jugador>();
      s.j->joy = s.stick;
      caja = e.instantiate(*rp::Resources::load("Objetos/0"), inicio, rp::identityQuat());
    });
    s.j->PonerHerramienta(k);
    Object* h = s.j->herramienta.get();
    std::vector<rp::BoxCollider*> cajas;
    h->getComponentsInChildren(cajas);
    EXPECT_FALSE(cajas.empty());
    const std::string& nombre = h->getComponent<rp::MeshRenderer>()->mesh;
    mallas.insert(nombre);
    const rp::MeshData& m = rp::meshes().data(rp::meshes().find(nombre));
    // Width and depth are joined into one string, so two tools may share one of the measures but
    // not both.
    medidas.insert(std::to_string(m.boundsMax.x - m.boundsMin.x) + " x " + std::to_string(m.boundsMax.z - m.boundsMin.z));

    w.runFor(0.5);  // settle on the floor
    s.stick->setTestInput(0.0f, 1.0f);
    // Zero means not touched yet. The loop records the player's z when the crate has moved more
    // than 0.05, and gives up after 150 steps, which are 3 s.
    float alTocar = 0.0f;
    for (int paso = 0; paso < 150 && alTocar == 0.0f; ++paso) {
      w.step();
      if (rp::distance(caja->position(), inicio) > 0.05f) alTocar = s.j->object().position().z;
    }
    // The tool meets the crate before the body could: capsule radius plus the crate's half width.
    ASSERT_GT(alTocar, 0.0f);
    // The body itself would reach the crate at 4 - 0.35 - 0.31 = 3.34. Contact must come before
    // 3.24, so the tool has to reach at least 0.1 further than the body.
    EXPECT_LT(alTocar, inicio.z - 0.35f - 0.31f - 0.1f);
    w.runFor(1.5);
    EXPECT_GT(rp::distance(caja->position(), inicio), 1.0f);
  }
  EXPECT_EQ(mallas.size(), 8u);
  EXPECT_EQ(medidas.size(), 8u);
}

TEST_F(ActorsTest, EverydayBladeFitsBetweenABridgesRailings) {
  // Tool 5 is the one given without a spin; a bridge leaves 3 between its railings, and the
  // blade must pass with room to steer.
  TestWorld w;
  Object* h = w.engine().instantiate(*rp::Resources::load("Herramientas/5"));
  std::vector<rp::BoxCollider*> cajas;
  h->getComponentsInChildren(cajas);
  ASSERT_FALSE(cajas.empty());
  float minX = 1e9f, maxX = -1e9f;
  for (rp::BoxCollider* c : cajas)
    for (int k = 0; k < 8; ++k) {
      Vec3 s = c->size() * 0.5f;
      Vec3 esquina(k & 1 ? s.x : -s.x, k & 2 ? s.y : -s.y, k & 4 ? s.z : -s.z);
      // Corners are taken to world space before measuring, so turned or scaled child boxes add
      // their true extent along x.
      float x = c->object().transformPoint(c->center() + esquina).x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  // A width of 2.6 in a gap of 3 leaves 0.4 in all, or 0.2 on each side when centred.
  EXPECT_LE(maxX - minX, 2.6f);
}

// ---------------------------------------------------------------- floating objects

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
    m.pool = e.create("Particulas")->addComponent<Particulas>();
    // Loaded in the order of kEfectos, so the indices the objects use reach the right templates.
    for (const char* n : kEfectos) m.pool->prePart.emplace_back(rp::Resources::load(n));
    e.create("Agua")->addComponent<Agua>();
  });
  m.sonido = Sonido::Inst.get();
  // The level number must be in place before the step below. With the default digit 0 the water
  // then gives a current of 2.5 along +x and a surface at -0.6.
  Info::nivel = nivel;
  w.step();
  return m;
}

// The volume is a trigger, so bodies pass through it and only receive its events. The tag is what
// tells a floating object which kind of volume it has met.
Object* volumen(rp::Engine& e, const std::string& tag, Vec3 centro, Vec3 medida) {
  Object* o = e.create(tag);
  o->setTag(tag);
  o->setPosition(centro);
  o->addComponent<rp::BoxCollider>(medida)->setTrigger(true);
  return o;
}

Objetos* objeto(rp::Engine& e, int tipo, Vec3 p) {
  Object* o = e.instantiate(*rp::Resources::load("Objetos/" + std::to_string(tipo)), p, rp::identityQuat());
  return o->getComponent<Objetos>();
}

// Collects from everything played since SetUp cleared the device, so the counts are totals for the
// test so far.
std::vector<rp::PlayRecord> sonidos(int clip) {
  std::vector<rp::PlayRecord> r;
  for (auto& p : rp::AudioDevice::get().plays())
    if (p.clip == clip) r.push_back(p);
  return r;
}

// A splash may use any of the clips 0, 1 and 2, so their plays are added together.
int salpicaduras() { return static_cast<int>(sonidos(0).size() + sonidos(1).size() + sonidos(2).size()); }

// Frames until the count first rises, or -1.
int hastaContar(TestWorld& w, int maximo = 200) {
  // The first step counts as 1. The shared count must still be 0 on entry, or the very first step
  // would already report success.
  for (int paso = 1; paso <= maximo; ++paso) {
    w.step();
    if (Interfaz::cantObj > 0.0f) return paso;
  }
  return -1;
}

// Looks only at direct children of the pool. An effect that rides on an object, such as the
// flames, is not found here and has to be looked up on that object.
std::vector<Object*> activas(Particulas* pool, const std::string& nombre) {
  std::vector<Object*> r;
  for (Object* c : pool->object().children())
    if (c->activeSelf() && c->name() == nombre) r.push_back(c);
  return r;
}

TEST_F(ActorsTest, ObjectCountsOnceOnItsFirstWaterEntryAndSplashesAtTheSurfaceLater) {
  TestWorld w(0.02);
  Mundo m = servicios(w);
  // This box reaches from y = -2 up to 0, so an object placed at 0.6 starts clear of it.
  volumen(w.engine(), "Agua", Vec3(0.0f, -1.0f, 0.0f), Vec3(10.0f, 2.0f, 10.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(2.0f, 0.6f, 1.0f));
  ASSERT_GT(hastaContar(w), 3);  // it falls a while before it meets the water
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  EXPECT_TRUE(campos(*o)["contada"].get<bool>());
  ASSERT_EQ(salpicaduras(), 1);
  for (auto& p : rp::AudioDevice::get().plays())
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
  // The object has drifted since the entry, so an exact match shows that the position is read when
  // the splash appears and not when the water was met.
  EXPECT_EQ(fx->position().x, o->object().position().x);
  EXPECT_EQ(fx->position().z, o->object().position().z);
  EXPECT_NEAR(fx->localEulerAngles().x, 270.0f, 1e-3f);
  // Out of the water and back in: no second count and no second splash.
  o->object().setPosition(Vec3(20.0f, 2.0f, 0.0f));
  // At x = 20 the object is well outside the water, which ends at x = 5, so putting it back causes
  // a real second entry.
  w.runFor(1.0);
  o->object().setPosition(Vec3(2.0f, 0.0f, 1.0f));
  w.runFor(1.0);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  EXPECT_EQ(salpicaduras(), 1);
}

TEST_F(ActorsTest, ObjectDestroyedBeforeItsSplashShowsNone) {
  TestWorld w(0.02);
  Mundo m = servicios(w);
  volumen(w.engine(), "Agua", Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f, 2.0f, 10.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(0.0f, 0.0f, 0.0f));
  ASSERT_GT(hastaContar(w), 0);
  // The object goes as soon as it is counted, before the 0.2 s delay has passed. The pending
  // splash must end with it, or an effect would show for an object that no longer exists.
  w.engine().destroy(&o->object());
  w.runFor(0.5);
  EXPECT_TRUE(activas(m.pool, "Salpicadura").empty());
}

// An object in a fire patch at the origin, with water at x = 10; gravity off, so that it stays
// where the test puts it.
constexpr Vec3 kEnFuego{0.0f, 0.3f, 0.0f}, kEnAgua{10.0f, 0.3f, 0.0f};
rp::Ref<Object> enElFuego(TestWorld& w) {
  // Fire covers x from -1 to 1 and water from 9 to 11, so a point such as x = 5 lies in neither.
  volumen(w.engine(), "Fuego", Vec3(0.0f), Vec3(2.0f));
  volumen(w.engine(), "Agua", Vec3(10.0f, 0.0f, 0.0f), Vec3(2.0f));
  Objetos* o = objeto(w.engine(), 6, kEnFuego);
  o->object().getComponent<rp::Rigidbody>()->setUseGravity(false);
  // Returned as a Ref because it turns false once the object is destroyed, which is how the burn
  // tests detect the end.
  return &o->object();
}

TEST_F(ActorsTest, BurningObjectGoesAfterFiveSecondsWithItsBurntUpEffectAndClip) {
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
  // This brings the burn to 4.9 s, with the object still there; the 0.2 s below carry it past 5 s.
  w.runFor(4.8);
  ASSERT_TRUE(ref);
  // Moved shortly before the end but still inside the fire, so the burnt-up effect must appear at
  // the object's last position and not where the burn began.
  ref->setPosition(Vec3(0.5f, 0.3f, 0.0f));
  w.runFor(0.2);
  ASSERT_FALSE(ref);
  // The flames went back to the pool before the object went.
  EXPECT_EQ(llamas->parent(), &m.pool->object());
  // This raw pointer is still usable only because the flames were moved back under the pool first.
  // Left as a child, they would have been destroyed together with the object.
  EXPECT_FALSE(llamas->activeSelf());
  ASSERT_EQ(activas(m.pool, "Quemado").size(), 1u);
  Object* quemado = activas(m.pool, "Quemado")[0];
  EXPECT_NEAR(quemado->position().x, 0.5f, 1e-4f);
  EXPECT_EQ(quemado->localScale(), Vec3(1.5f));
  auto clip = sonidos(16);
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_EQ(clip[0].volume, 0.3f);
  EXPECT_EQ(clip[0].maxDistance, 12.0f);
  EXPECT_EQ(Interfaz::cantObj, 0.0f);
}

TEST_F(ActorsTest, FirstWaterEntryPutsOutTheFireButCountedObjectsStillBurn) {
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
  // Six more seconds go well beyond the time at which the burn would have ended, so survival means
  // that it was cancelled and not merely delayed.
  w.runFor(6.0);
  EXPECT_TRUE(a);
  // Counted before, then into the fire: the water no longer saves it.
  a->setPosition(kEnFuego);
  w.runFor(1.0);
  a->setPosition(kEnAgua);
  // Together with the second in the fire this makes 4.9 s of the new burn, and the next 0.2 s pass
  // the limit. The entry into the water does not count again either.
  w.runFor(3.9);
  EXPECT_TRUE(a);
  w.runFor(0.2);
  EXPECT_FALSE(a);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
}

TEST_F(ActorsTest, TwoFireEntriesBurnOnTheFirstsClockEvenThroughTheWater) {
  TestWorld w(0.02);
  servicios(w);
  rp::Ref<Object> a = enElFuego(w);
  w.runFor(1.0);
  // Leaving the fire does not stop a burn; it only makes a second entry possible.
  a->setPosition(Vec3(5.0f, 0.3f, 0.0f));
  w.runFor(1.0);
  a->setPosition(kEnFuego);  // second burn, 2 s after the first
  w.runFor(1.0);
  a->setPosition(kEnAgua);  // the first water entry stops only the newest burn
  w.runFor(0.5);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  // The clock stands at 3.5 + 1.4 = 4.9 s after the first entry, and the object goes by 5.2 s. The
  // second burn alone would have lasted until about 7 s.
  w.runFor(1.4);
  EXPECT_TRUE(a);
  w.runFor(0.3);
  EXPECT_FALSE(a);
}

struct Flotante {
  Objetos* o;
  rp::Rigidbody* rb;
};

TEST_F(ActorsTest, FloatLineIsSetAtTheEndOfTheFirstFrame) {
  TestWorld w(0.02);
  servicios(w);
  Objetos* cero = objeto(w.engine(), 0, Vec3(0.0f, 5.0f, 0.0f));
  Objetos* otro = objeto(w.engine(), 3, Vec3(5.0f, 5.0f, 0.0f));
  // Both lines still read 0 before the first step. Type 0 then takes the water's height plus 0.4,
  // which is -0.2, while type 3 keeps its 0.
  EXPECT_EQ(campos(*cero)["nivel"], 0.0f);
  w.step();
  EXPECT_FLOAT_EQ(campos(*cero)["nivel"].get<float>(), -0.6f + 0.4f);
  EXPECT_EQ(campos(*otro)["nivel"], 0.0f);
  EXPECT_EQ(campos(*otro)["corriente"][0], 2.5f);
}

TEST_F(ActorsTest, ObjectsFloatAtTheirWeightAndDriftSlowerWhenHeavier) {
  TestWorld w(0.02);
  servicios(w);
  // A deep pool of water with the floor's top level at 0; the current runs along +x.
  volumen(w.engine(), "Agua", Vec3(0.0f, -3.0f, 0.0f), Vec3(400.0f, 6.0f, 40.0f));
  std::vector<Flotante> f;
  for (int tipo : {0, 6}) {
    for (float masa : {0.5f, 1.5f}) {
      // The running count spaces the four objects at z = -6, -2, 2 and 6, so they drift side by
      // side without touching.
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
    // At rest the lift, which is floatingPower times the depth below the line, equals the weight.
    // Tripling the mass from 0.5 to 1.5 therefore triples the depth.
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

TEST_F(ActorsTest, AboveItsLineInTheWaterAnObjectDriftsWithoutBuoyancyAndTakesAirDamping) {
  TestWorld w(0.02);
  servicios(w);
  volumen(w.engine(), "Agua", Vec3(0.0f, 0.0f, 0.0f), Vec3(400.0f, 4.0f, 40.0f));
  Objetos* o = objeto(w.engine(), 6, Vec3(0.0f, -0.5f, 0.0f));
  rp::Rigidbody* rb = o->object().getComponent<rp::Rigidbody>();
  rb->setUseGravity(false);
  // The object begins 0.5 below its line to pick up the water damping first, so the later zero
  // proves a change back and not just an initial value.
  w.runFor(0.2);
  EXPECT_EQ(rb->drag(), 3.0f);
  // Exactly on the float line counts as above it.
  rb->setVelocity(Vec3(0.0f));
  // This object's line is at 0, so y = 0 tests the boundary itself.
  o->object().setPosition(Vec3(0.0f, 0.0f, 0.0f));
  w.step();
  EXPECT_FALSE(campos(*o)["underWater"].get<bool>());
  EXPECT_EQ(rb->drag(), 0.0f);
  EXPECT_EQ(rb->angularDrag(), 0.05f);
  // The water reaches up to y = 2, so the object is above its line here but still inside the
  // volume and still pushed by the current.
  o->object().setPosition(Vec3(0.0f, 0.5f, 0.0f));
  rb->setVelocity(Vec3(0.0f));
  w.step();
  Vec3 v0 = rb->velocity();
  w.step();
  // The difference between two consecutive steps isolates one push of the current. With no drag it
  // is exactly 2.5 / mass * 0.02, and y stays the same because neither gravity nor lift acts.
  Vec3 dv = rb->velocity() - v0;
  EXPECT_NEAR(dv.x, 2.5f / rb->mass() * 0.02f, 1e-5f);
  EXPECT_NEAR(dv.y, 0.0f, 1e-6f);
}

TEST_F(ActorsTest, MagnetAndTornadoPullAlikeWhateverTheMass) {
  TestWorld w(0.02);
  servicios(w);
  // This world has no player to set the shared pull strength, which the magnet cases need.
  Jugador::atraccion = 50.0f;  // as the level's player sets it
  struct Caso {
    const char* tag;
    Vec3 centro, pos;
    Vec3 dv;  // in one step
  };
  const float d = 0.02f;
  // For the first case the offset (1.5, 0, 2) has length 2.5, so the direction to the centre is
  // (-0.6, 0, -0.8), and 50 * 0.02 = 1 makes that the velocity gained. The tornado adds 0.23
  // upwards and 0.1 inwards. In the last two cases the object is practically at the centre: there
  // is no direction to pull in, so only the tornado's lift remains.
  const Caso casos[] = {
      {"Iman", {0, 0, 0}, {1.5f, 0, 2}, Vec3(-0.6f, 0, -0.8f) * 50.0f * d},
      {"Tornado", {20, 0, 0}, {20, 0, 2}, Vec3(0, 11.5f * d, -5.0f * d)},
      {"Tornado", {40, 0, 0}, {40.000001f, 0, 0}, Vec3(0, 11.5f * d, 0)},
      {"Iman", {60, 0, 0}, {60, 0.000005f, 0}, Vec3(0.0f)},
  };
  std::vector<std::pair<const Caso*, rp::Rigidbody*>> cuerpos;
  for (const Caso& c : casos) {
    volumen(w.engine(), c.tag, c.centro, Vec3(8.0f));
    // The masses differ by a factor of ten yet share one expected result, so the pull has to act
    // as an acceleration and not as a force.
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
  // The trigger may take a few steps to act, so the first non-zero velocity of each body is kept.
  // The magnet case at the centre never gets one and stays at its expected zero.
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

TEST_F(ActorsTest, ObjectTemplatesAreTenDistinctFloatingKinds) {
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
    // The resting depth is the weight divided by this value, so a kind with zero would have no
    // height at which it floats.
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
