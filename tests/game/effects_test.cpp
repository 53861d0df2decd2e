// The effect pool and the eight pooled effects.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneDump.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;
using namespace support;
using scenes::kEfectos;

namespace {

class EffectPool : public GameTest {};

// A plain effect template, optionally giving itself back.
Object* efecto(rp::Engine& e, const std::string& nombre, int id = -1, float seg = 0.0f) {
  // With the default id the template gets no ScriptParticula, so its copies return only through
  // RecicleObject.
  Object* t = e.createTemplate(nombre);
  if (id >= 0) t->addComponent<ScriptParticula>(id, seg);
  return t;
}

// The order of plantillas fixes the index that GetObject and RecicleObject take. The queues are
// already filled when this returns.
Particulas* pool(rp::Engine& e, const std::vector<Object*>& plantillas) {
  Particulas* p = nullptr;
  e.build([&](rp::Engine& en) {
    p = en.create("Particulas")->addComponent<Particulas>();
    for (Object* t : plantillas) p->prePart.emplace_back(t);
  });
  return p;
}

// Queues are keyed by the template's object id, not by its index in the list. Asking for an
// unknown id creates an empty queue.
std::deque<rp::Ref<Object>>& cola(Object* plantilla) { return Particulas::pool[plantilla->id()]; }

TEST_F(EffectPool, PoolStartsWithFiveIdleCopiesOfEachTemplateInTheOrderMade) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Object* b = efecto(w.engine(), "B");
  Particulas* p = pool(w.engine(), {a, b});
  EXPECT_EQ(Particulas::inst.get(), p);
  for (Object* t : {a, b}) {
    auto& q = cola(t);
    ASSERT_EQ(q.size(), 5u);
    // Ids must rise from front to back, which shows that the queue keeps the order of creation.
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

TEST_F(EffectPool, PoolGrowsWhenAllCopiesAreOutAndHandsOutTheLongestIdleFirst) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Particulas* p = pool(w.engine(), {a});
  std::vector<Object*> fuera;
  // Five calls empty the queue and the sixth has to make a new copy. Copies come out switched off,
  // so the caller can place them before they start.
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
  // Scale 2 under a parent of scale 3 is 6 in the world, so keeping either the local or the world
  // scale would not give the 1 expected below.
  otro->setLocalScale(Vec3(3.0f));
  fuera[2]->setParent(otro, true);
  fuera[2]->setPosition(Vec3(3.0f, 4.0f, 5.0f));
  fuera[2]->setLocalScale(Vec3(2.0f));
  // Given back in the order taken, so the queue must hand them out again in that same order. The
  // sixth copy stays in the pool.
  for (Object* c : fuera) p->RecicleObject(0, c);
  EXPECT_EQ(cola(a).size(), 6u);
  EXPECT_EQ(fuera[2]->parent(), &p->object());
  EXPECT_EQ(fuera[2]->position(), Vec3(0.0f));
  EXPECT_EQ(fuera[2]->localScale(), Vec3(1.0f));
  EXPECT_FALSE(fuera[2]->activeSelf());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetObject(0), fuera[static_cast<size_t>(i)]);
}

TEST_F(EffectPool, ScriptParticulaGivesItsCopyBackAfterItsLifetimeUnlessSwitchedOffFirst) {
  TestWorld w(0.02);
  Object* a = efecto(w.engine(), "A", 0, 2.0f);
  Particulas* p = pool(w.engine(), {a});
  // Five lifetimes pass with every copy idle, so time spent in the queue must not count towards
  // the wait.
  w.runFor(10.0);
  Object* vuelve = p->GetObject(0);
  Object* cortado = p->GetObject(0);
  vuelve->setActive(true);
  cortado->setActive(true);
  EXPECT_EQ(cola(a).size(), 3u);
  w.runFor(1.0);
  cortado->setActive(false);
  // 1.96 s after the enabling the 2 s wait still runs; the next 0.06 s carries it past the end.
  w.runFor(0.96);
  EXPECT_TRUE(vuelve->activeSelf());
  w.runFor(0.06);
  EXPECT_FALSE(vuelve->activeSelf());
  EXPECT_EQ(cola(a).size(), 4u);
  EXPECT_EQ(cola(a).back().get(), vuelve);
  // The cut wait would have ended at 2 s; well beyond that the queue still lacks the copy switched
  // off by hand.
  w.runFor(3.0);
  EXPECT_EQ(cola(a).size(), 4u);  // the cut wait gives nothing back
  // Switched on again, it starts a fresh wait.
  cortado->setActive(true);
  // The second before the cut is not credited: at 1.9 s the copy is still out, at 2.1 s it is
  // back.
  w.runFor(1.9);
  EXPECT_EQ(cola(a).size(), 4u);
  w.runFor(0.2);
  EXPECT_EQ(cola(a).size(), 5u);
}

TEST_F(EffectPool, IdleCopiesOfActiveTemplatesNeverGiveThemselvesBack) {
  TestWorld w(0.02);
  Object* a = efecto(w.engine(), "A", 0, 0.5f);
  pool(w.engine(), {a});
  // Four lifetimes long. Had a wait begun when the idle copies were made, each would have been
  // queued a second time and the count would pass five.
  w.runFor(2.0);
  EXPECT_EQ(cola(a).size(), 5u);
}

TEST_F(EffectPool, TemplateListedTwiceStopsThePoolSetUpThere) {
  TestWorld w;
  Object* a = efecto(w.engine(), "A");
  Object* b = efecto(w.engine(), "B");
  Object* c = efecto(w.engine(), "C");
  // The set-up stops at index 2, the second a: a keeps five copies instead of ten, and c is never
  // reached.
  Particulas* p = pool(w.engine(), {a, b, a, c});
  EXPECT_EQ(cola(a).size(), 5u);
  EXPECT_EQ(cola(b).size(), 5u);
  // Uses count because cola would create the missing entry by looking it up.
  EXPECT_EQ(Particulas::pool.count(c->id()), 0u);
  // Index 3 is in the list but has no queue, so it yields null just like an index outside the
  // list.
  EXPECT_EQ(p->GetObject(3), nullptr);
  EXPECT_TRUE(w.logged("listed twice"));
  // Off the table: nothing handed out, nothing taken back.
  EXPECT_EQ(p->GetObject(-1), nullptr);
  EXPECT_EQ(p->GetObject(4), nullptr);
  Object* suelto = w.engine().create("Suelto");
  p->RecicleObject(9, suelto);
  // An object given back under an unknown index is left as it was, neither switched off nor put
  // under the pool.
  EXPECT_TRUE(suelto->activeSelf());
  EXPECT_EQ(suelto->parent(), nullptr);
}

TEST_F(EffectPool, EveryEffectIsItsOwnParticleEffectAndReturnsAsTheTableSays) {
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
      // Simulates 0.2 s by hand, so particles exist without the world's clock moving. The count is
      // summed over all systems of the effect, so a single one may still be empty.
      for (int k = 0; k < 10; ++k) s->simulate(0.02f);
      vivas += s->particleCount();
      look += rp::dumpFields(*s);
    }
    EXPECT_GT(vivas, 0u);
    looks.insert(look);
    ScriptParticula* sp = fx->getComponent<ScriptParticula>();
    if (i == FxBurning) {
      EXPECT_EQ(sp, nullptr);  // the burn hands it back itself
    } else {
      ASSERT_NE(sp, nullptr);
      // The id must match the effect's place in the table, or the copy would go back to another
      // effect's queue.
      EXPECT_EQ(campos(*sp)["id"], i);
    }
  }
  EXPECT_EQ(looks.size(), 8u);
  // Every self-returning effect is back in its queue within its lifetime.
  w.runFor(6.0);
  // One copy of each was taken, leaving four, so five means it came back. The burning effect has
  // no ScriptParticula and is skipped.
  for (int i = 0; i < 8; ++i) {
    if (i == FxBurning) continue;
    EXPECT_EQ(cola(plantillas[static_cast<size_t>(i)]).size(), 5u) << kEfectos[i];
  }
}

}  // namespace
