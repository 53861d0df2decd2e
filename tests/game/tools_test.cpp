// The eight tools: each its own shape, each really shoving what it meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Jugador.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;
using namespace support;

namespace {

class Tools : public GameTest {};

// A floor of `ancho` x `largo` with its top at y = 0.
Object* suelo(rp::Engine& e, float ancho, float largo, Vec3 centro = Vec3(0.0f)) {
  Object* s = e.create("Suelo");
  s->setPosition(centro + Vec3(0.0f, -0.5f, 0.0f));
  s->addComponent<rp::BoxCollider>(Vec3(ancho, 1.0f, largo));
  return s;
}

TEST_F(Tools, EveryToolIsItsOwnShapeAndReallyShovesObjects) {
  std::set<std::string> mallas, medidas;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    TestWorld w(0.02);
    Escena s;
    Object* caja = nullptr;
    const Vec3 inicio(0.0f, 0.25f, 4.0f);
    w.build([&](rp::Engine& e) {
      suelo(e, 20.0f, 30.0f);
      s.stick = e.create("Stick")->addComponent<rp::Joystick>();
      s.stick->useKeyboard = false;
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
    medidas.insert(std::to_string(m.boundsMax.x - m.boundsMin.x) + " x " + std::to_string(m.boundsMax.z - m.boundsMin.z));

    w.runFor(0.5);  // settle on the floor
    s.stick->setTestInput(0.0f, 1.0f);
    float alTocar = 0.0f;
    for (int paso = 0; paso < 150 && alTocar == 0.0f; ++paso) {
      w.step();
      if (rp::distance(caja->position(), inicio) > 0.05f) alTocar = s.j->object().position().z;
    }
    // The tool meets the crate before the body could: capsule radius plus the crate's half width.
    ASSERT_GT(alTocar, 0.0f);
    EXPECT_LT(alTocar, inicio.z - 0.35f - 0.31f - 0.1f);
    w.runFor(1.5);
    EXPECT_GT(rp::distance(caja->position(), inicio), 1.0f);
  }
  EXPECT_EQ(mallas.size(), 8u);
  EXPECT_EQ(medidas.size(), 8u);
}

TEST_F(Tools, AToolWiderThanABridgeGoesAcrossWithThePlayer) {
  // Tool 5 is the one given without a spin: four across, wider than the 3 a bridge leaves between
  // its railings. It is a body of its own that no wall stops, so it goes wherever the player goes.
  TestWorld w(0.02);
  Escena s;
  w.build([&](rp::Engine& e) {
    suelo(e, 20.0f, 30.0f);
    for (float x : {-2.0f, 2.0f}) {
      Object* baranda = e.create("Baranda");
      baranda->setLayer(kCapaMuro);
      baranda->setPosition(Vec3(x, 0.5f, 4.0f));
      baranda->addComponent<rp::BoxCollider>(Vec3(1.0f, 1.0f, 4.0f));
    }
    s.stick = e.create("Stick")->addComponent<rp::Joystick>();
    s.stick->useKeyboard = false;
    s.j = e.instantiate(*rp::Resources::load("Jugador"))->getComponent<Jugador>();
    s.j->joy = s.stick;
  });
  s.j->PonerHerramienta(5);
  std::vector<rp::BoxCollider*> cajas;
  s.j->herramienta->getComponentsInChildren(cajas);
  ASSERT_FALSE(cajas.empty());
  float minX = 1e9f, maxX = -1e9f;
  for (rp::BoxCollider* c : cajas)
    for (int k = 0; k < 8; ++k) {
      Vec3 h = c->size() * 0.5f;
      Vec3 esquina(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
      float x = s.j->object().inverseTransformPoint(c->object().transformPoint(c->center() + esquina)).x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  EXPECT_GT(maxX - minX, 3.0f);
  w.runFor(0.5);  // settle on the floor
  s.stick->setTestInput(0.0f, 1.0f);
  w.runFor(1.5);
  EXPECT_GT(s.j->object().position().z, 7.0f) << "across the bridge";
  EXPECT_NEAR(s.j->object().position().x, 0.0f, 0.1f);
}

}  // namespace
