// Floor holes, the kill zone and fire patches: their sizing, the layer switch and a real fall.
#include <string>

#include <gtest/gtest.h>

#include "SCRIPTS/Agujero.h"
#include "SCRIPTS/Eliminador.h"
#include "SCRIPTS/Fuego.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

using rp::Object;
using rp::Vec3;

namespace {

// A clone of a stored template, sized by `ajustar` and then switched on, as the generator does.
template <class T, class F>
T* crear(const std::string& plantilla, Vec3 donde, F ajustar) {
  scenes::registerAll();
  Object* t = rp::Resources::load(plantilla);
  EXPECT_TRUE(t) << rp::Resources::lastError();
  Object* o = rp::Engine::get().instantiate(*t);
  o->setPosition(donde);
  T* c = o->getComponent<T>();
  // The fields have to be set before activation: the tests read the derived sizes right after this
  // helper returns, with no engine step in between.
  ajustar(*c);
  o->setActive(true);
  return c;
}

TEST(Hole, SizingFromItsSize) {
  struct Caso {
    Vec3 tamano;
    float grosor;
    // Both rows follow the same rules. With S the x size and z the depth: rIn = 0.47 S, hIn = z +
    // 2 rIn, rOut = S / 2, hOut = hIn + 2, y = -z / 2, paredAlto = z - 0.05, paredCentro = (S +
    // grosor) / 2, obs = S / 2 + 1. For S = 4, z = 1 and grosor = 0.5 that gives 1.88, 4.76, 2,
    // 6.76, -0.5, 0.95, 2.25 and 3.
    float rIn, hIn, rOut, hOut, y, paredAlto, paredCentro, obs;
  };
  const Caso casos[] = {
      {{4.0f, 4.0f, 1.0f}, 0.5f, 1.88f, 4.76f, 2.0f, 6.76f, -0.5f, 0.95f, 2.25f, 3.0f},
      {{2.5f, 2.5f, 2.5f}, 0.3f, 1.175f, 4.85f, 1.25f, 6.85f, -1.25f, 2.45f, 1.4f, 2.25f},
  };
  for (const Caso& c : casos) {
    TestWorld w;
    Agujero* a = crear<Agujero>("Nivel/Agujero", Vec3(3.0f, 0.0f, 7.0f), [&](Agujero& h) {
      h.tamano = c.tamano;
      h.grosor = c.grosor;
    });
    EXPECT_EQ(a->escala->localScale(), c.tamano);
    EXPECT_FLOAT_EQ(a->capColl->radius(), c.rIn);
    EXPECT_FLOAT_EQ(a->capColl->height(), c.hIn);
    EXPECT_FLOAT_EQ(a->capPla->radius(), c.rOut);
    EXPECT_FLOAT_EQ(a->capPla->height(), c.hOut);
    // The hole is placed at floor level and sinks itself by half its depth, keeping x and z, so
    // its middle lies halfway through the floor.
    EXPECT_EQ(a->object().position(), Vec3(3.0f, c.y, 7.0f));
    const float S = c.tamano.x;
    for (rp::BoxCollider* b : {a->Derecha.get(), a->Izquierda.get(), a->Arriba.get(), a->Abajo.get()})
      EXPECT_FLOAT_EQ(b->size().y, c.paredAlto);
    // Each wall is thin along the axis it is offset on and spans the full opening along the other.
    EXPECT_EQ(a->Derecha->size(), Vec3(c.grosor, a->Derecha->size().y, S));
    EXPECT_EQ(a->Arriba->size(), Vec3(S, a->Arriba->size().y, c.grosor));
    EXPECT_FLOAT_EQ(a->Derecha->center().x, c.paredCentro);
    EXPECT_FLOAT_EQ(a->Izquierda->center().x, -c.paredCentro);
    EXPECT_FLOAT_EQ(a->Arriba->center().z, c.paredCentro);
    EXPECT_FLOAT_EQ(a->Abajo->center().z, -c.paredCentro);
    EXPECT_FLOAT_EQ(a->obs->radius, c.obs);
    EXPECT_TRUE(a->capColl->isTrigger());
    EXPECT_FALSE(a->capPla->isTrigger());
  }
}

TEST(Hole, LayerSwitchNeedsTheLayerAndTheTag) {
  TestWorld w;
  Agujero* a = crear<Agujero>("Nivel/Agujero", Vec3(0.0f), [](Agujero&) {});
  struct Caso {
    const char* tag;
    int capa;
    bool entra;
    int despues;
  };
  // Entering turns layer 6 into 7 and leaving turns 7 back into 6, both just for the tag "Objeto".
  // The other rows miss either the tag or the starting layer and must keep their layer.
  const Caso casos[] = {
      {"Objeto", 6, true, 7}, {"Objeto", 7, false, 6}, {"", 6, true, 6},       {"Player", 7, false, 7},
      {"Objeto", 3, true, 3}, {"Objeto", 7, true, 7},  {"Objeto", 6, false, 6},
  };
  for (const Caso& c : casos) {
    Object* o = w.engine().create("o");
    o->setTag(c.tag);
    o->setLayer(c.capa);
    if (c.entra)
      a->onContact(*o);
    else
      a->onLeave(*o);
    EXPECT_EQ(o->layer(), c.despues) << c.tag << " " << c.capa << (c.entra ? " entering" : " leaving");
  }
}

// A box body of the kind the player pushes.
Object* caja(rp::Engine& e, Vec3 donde, const std::string& tag, int capa) {
  Object* o = e.create("Caja");
  o->setTag(tag);
  o->setLayer(capa);
  o->setPosition(donde);
  // At scale 0.6 the box is 0.3 from centre to face, so one resting on a floor whose top is y = 0
  // has its centre at y = 0.3.
  o->setLocalScale(Vec3(0.6f));
  o->addComponent<rp::Rigidbody>(1.0f);
  o->addComponent<rp::BoxCollider>();
  return o;
}

TEST(Hole, ObjectsOverAHoleFallThroughAndTheKillZoneTakesThem) {
  TestWorld w;
  scenes::registerAll();
  rp::Engine& e = w.engine();
  const float t = 2.5f;
  Object* suelo = e.instantiate(*rp::Resources::load("Nivel/Suelo"));
  suelo->setLocalScale(Vec3(12.0f, t, 12.0f));
  // Lowering the slab by half its thickness puts its top at y = 0; it then covers 0 to 12 in x and
  // z.
  suelo->setPosition(Vec3(6.0f, -t / 2.0f, 6.0f));
  Agujero* a = crear<Agujero>("Nivel/Agujero", Vec3(6.0f, 0.0f, 6.0f), [&](Agujero& h) {
    // The depth equals the floor thickness, so the opening goes right through the slab.
    h.tamano = Vec3(3.0f, 3.0f, t);
  });
  Object* kill = e.create("Eliminador");
  kill->setPosition(Vec3(6.0f, -4.0f - t, 6.0f));
  // A width of 32 around x = z = 6 reaches from -10 to 22, which also covers the loose box dropped
  // at 20, 20.
  kill->setLocalScale(Vec3(32.0f, 1.0f, 32.0f));
  kill->addComponent<rp::BoxCollider>();
  kill->addComponent<Eliminador>();

  // These are Ref handles because the kill zone destroys objects while the test still holds them;
  // a handle then tests false.
  rp::Ref<Object> encima = caja(e, Vec3(6.0f, 0.31f, 6.0f), "Objeto", 6);
  rp::Ref<Object> lejos = caja(e, Vec3(2.0f, 0.31f, 2.0f), "Objeto", 6);
  rp::Ref<Object> suelta = caja(e, Vec3(20.0f, -2.0f, 20.0f), "", 3);  // off the field, no tag
  bool cayo = false;
  for (int i = 0; i < 240 && encima; ++i) {
    w.step();
    // The handle is tested again because the step just run may have destroyed the object. The
    // result is kept in a flag since position and layer can't be read afterwards.
    if (encima && encima->position().y < -0.5f && encima->layer() == 7) cayo = true;
  }
  EXPECT_TRUE(cayo) << "the object never went through the floor on the falling layer";
  EXPECT_FALSE(encima) << "the kill zone did not take the fallen object";
  EXPECT_FALSE(suelta) << "the kill zone takes whatever lands on it";
  ASSERT_TRUE(lejos);
  // This box stands 4 units from the hole's centre on both axes, so it must stay on the floor and
  // on its first layer.
  EXPECT_NEAR(lejos->position().y, 0.3f, 0.05f);
  EXPECT_EQ(lejos->layer(), 6);
  (void)a;
}

// ---------------------------------------------------------------- fire

TEST(Fire, RateLinesInSinglePrecision) {
  TestWorld w;
  Fuego* f = crear<Fuego>("Nivel/Fuego", Vec3(0.0f), [](Fuego& x) { x.tamano = 1.0f; });
  // Each line runs between two radii, 0.5 and 7.5. The low end is expected exactly, the high end
  // within a small rounding error.
  EXPECT_EQ(f->valor(0, 0.5f), 10.0f);
  EXPECT_EQ(f->valor(1, 0.5f), 12.0f);
  EXPECT_EQ(f->valor(2, 0.5f), 10.0f);
  EXPECT_NEAR(f->valor(0, 7.5f), 600.0f, 1e-3f);
  EXPECT_NEAR(f->valor(1, 7.5f), 500.0f, 1e-3f);
  EXPECT_NEAR(f->valor(2, 7.5f), 245.0f, 1e-3f);
  // The lines are taken over the circle's area, not its radius: pi * 0.5^2 = 0.785 at the low end
  // and pi * 7.5^2 = 176.71 at the high one.
  EXPECT_EQ(f->x1[0], 0.7853982f);
  EXPECT_FLOAT_EQ(f->x2[2], 176.71458f);
}

TEST(Fire, PatchSizedFromItsDiameter) {
  struct Caso {
    float tamano;
    float ritmo[3];
    // Twice the rate, cut to a whole number: 15.9 gives 31.8 and so 31. For diameter 1 the first
    // rate is just under 9.5, so its double falls short of 19 and gives 18.
    int maximo[3];
  };
  // Below the lines' low end (diameter 1) the rates fall under 10, 12 and 10: nothing is clamped.
  const Caso casos[] = {{2.0f, {15.9f, 16.88f, 12.35f}, {31, 33, 24}},
                        {4.0f, {41.50f, 38.06f, 22.55f}, {83, 76, 45}},
                        {1.0f, {9.50f, 11.59f, 9.80f}, {18, 23, 19}}};
  for (const Caso& c : casos) {
    TestWorld w;
    Fuego* f = crear<Fuego>("Nivel/Fuego", Vec3(2.0f, 0.05f, 3.0f), [&](Fuego& x) { x.tamano = c.tamano; });
    SCOPED_TRACE("diameter " + std::to_string(c.tamano));
    // The burning radius is 90% of half the diameter. For diameter 2 it is 0.9, an area of 2.545,
    // which is 1% of the way along the lines: 10 + 0.01 * 590 = 15.9. It is compared exactly
    // below, so the order of these float products matters.
    const float r = c.tamano * 0.5f * 0.9f;
    EXPECT_EQ(f->esferaCol->radius(), r);
    EXPECT_TRUE(f->esferaCol->isTrigger());
    EXPECT_EQ(f->object().tag(), "Fuego");
    EXPECT_EQ(f->partCirculo->startSize, c.tamano);
    // The order has to match the index used by valor and by the expected columns.
    rp::ParticleSystem* p[3] = {f->partHumo.get(), f->partFuego.get(), f->partSuelo.get()};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p[i]->shapeRadius, r);
      // The table is rounded to two decimals, so the margin sits just above half a hundredth.
      EXPECT_NEAR(p[i]->rateOverTime, c.ritmo[i], 0.006f) << i;
      EXPECT_EQ(p[i]->maxParticles, c.maximo[i]) << i;
    }
    // It burns: every system has particles out after a second.
    w.runFor(1.0);
    for (rp::ParticleSystem* s : {f->partCirculo.get(), f->partHumo.get(), f->partFuego.get(), f->partSuelo.get()})
      EXPECT_GT(s->particleCount(), 0u);
  }
}

}  // namespace
