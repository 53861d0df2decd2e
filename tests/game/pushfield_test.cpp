// A small field of the level scene, headless with real physics: the HUD, the level state, the
// sound, the effect pool, the player with its tool from the wheel, a floor beside the water, a few
// objects and fire patches. Only the stick is driven.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Fuego.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/game/SoundRecord.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;

namespace {

// Floor 12 x 12 with its top at y = 0; the river runs along its high-z edge, z from 12 to 15.
constexpr float kAncho = 12.0f;
constexpr float kOrilla = 12.0f;

struct Campo {
  TestWorld w{0.02};
  std::vector<rp::Ref<Object>> objetos;
  rp::Joystick* stick = nullptr;

  Campo() {
    support::valoresDeArranque();
    rp::Store::get().setInt("nivel", 0);
    scenes::registerAll();
    support::clearPlays();
  }
  ~Campo() {
    rp::Store::reset();
  }

  // The scene, in scene-data order, with `colocar` adding the field's content; the level state
  // holds `total` objects for the goal bar.
  void construir(float total, const std::function<void(rp::Engine&)>& colocar) {
    w.build([&](rp::Engine& e) {
      support::escenaSinNivel(e, Vec3(kAncho / 2.0f, -0.5f, kOrilla / 2.0f), Vec3(kAncho, 1.0f, kOrilla),
                              /*ruleta=*/true);
      Object* lecho = e.create("Lecho");
      lecho->setPosition(Vec3(kAncho / 2.0f, -3.0f, kOrilla + 1.5f));
      lecho->addComponent<rp::BoxCollider>(Vec3(kAncho + 20.0f, 1.0f, 3.0f));
      Object* orilla = e.create("OrillaLejana");
      orilla->setPosition(Vec3(kAncho / 2.0f, 0.0f, kOrilla + 3.5f));
      orilla->addComponent<rp::BoxCollider>(Vec3(kAncho + 20.0f, 6.0f, 1.0f));
      // The level's own water piece, sized as the generator sizes it: 3 wide along the edge.
      Object* agua = e.instantiate(*rp::Resources::load("Nivel/Agua"));
      agua->setLocalScale(Vec3(kAncho + 20.0f, 0.6f, 3.0f));
      agua->setPosition(Vec3(kAncho / 2.0f, -0.9f, kOrilla + 1.5f));
      colocar(e);
    });
    Escenario* esc = Escenario::inst.get();
    esc->posPlayer = rp::Vec2(kAncho / 2.0f, 1.0f);
    esc->tiempo = 60;
    esc->objetivo = 40.0f;
    esc->x2 = total;
    for (Object* o : w.engine().objects())
      if (auto* s = o->getComponent<rp::Joystick>()) stick = s;
    stick->useKeyboard = false;
  }

  void objeto(rp::Engine& e, int tipo, Vec3 p) {
    objetos.emplace_back(e.instantiate(*rp::Resources::load("Objetos/" + std::to_string(tipo)), p, rp::identityQuat()));
  }

  // A fire patch of diameter 1.4, placed and lit the way the generator does it.
  void fuego(rp::Engine& e, Vec3 p) {
    Object* f = e.instantiate(*rp::Resources::load("Nivel/Fuego"));
    f->getComponent<Fuego>()->tamano = 1.4f;
    f->setPosition(Vec3(p.x, 0.05f, p.z));
    f->setActive(true);
  }

  Jugador& jugador() { return *Jugador::inst; }

  // Holds the stick up (toward the water) until the player is `hasta` short of the bank.
  void empujar(float hasta, double maximo = 6.0) {
    stick->setTestInput(0.0f, 1.0f);
    double fin = w.engine().time() + maximo;
    while (w.engine().time() < fin && jugador().object().position().z < kOrilla - hasta) w.step();
    stick->setTestInput(0.0f, 0.0f);
  }

  int enElAgua() const {
    int n = 0;
    for (auto& o : objetos)
      if (o && o->position().z > kOrilla && o->position().y < 0.0f) ++n;
    return n;
  }
};

TEST(PushField, ShovingTowardTheWaterCountsObjectsOnTheHud) {
  Campo c;
  c.construir(6.0f, [&](rp::Engine& e) {
    for (float x : {5.0f, 6.0f, 7.0f}) c.objeto(e, 6, Vec3(x, 0.25f, 5.0f));
    for (float x : {5.5f, 6.5f}) c.objeto(e, 0, Vec3(x, 0.25f, 7.0f));
    c.objeto(e, 2, Vec3(6.0f, 0.3f, 9.0f));
  });
  c.w.step();
  // The wheel gave the everyday tool at the first frame.
  ASSERT_TRUE(c.jugador().herramienta);
  EXPECT_TRUE(c.jugador().herramienta->activeSelf());
  Interfaz& hud = *Interfaz::inst;
  float barra = hud.rectSlider->localPosition().x;
  EXPECT_EQ(Interfaz::cantObj, 0.0f);

  c.empujar(2.6f);
  c.w.runFor(2.0);
  int dentro = c.enElAgua();
  EXPECT_GE(dentro, 4);
  EXPECT_EQ(Interfaz::cantObj, static_cast<float>(dentro));
  // 40 % of 6 is reached: the bar has moved and the level is won.
  EXPECT_GT(hud.rectSlider->localPosition().x, barra);
  EXPECT_TRUE(hud.victory);
  EXPECT_TRUE(hud.menuVictoria->activeSelf());
  EXPECT_FALSE(c.jugador().enabled());
  int splashes = 0;
  for (auto& p : support::plays()) splashes += p.clip >= ClipSplash1 && p.clip <= ClipSplash3;
  EXPECT_GE(splashes, 1);
  // Afloat, they ride the level's current (+x on a level ending in 0) and stay up.
  std::vector<float> antes;
  for (auto& o : c.objetos)
    if (o && o->position().z > kOrilla) antes.push_back(o->position().x);
  c.w.runFor(3.0);
  size_t i = 0;
  for (auto& o : c.objetos) {
    if (!o || o->position().z <= kOrilla) continue;
    EXPECT_GT(o->position().x, antes[i++] + 1.0f);
    EXPECT_GT(o->position().y, -1.0f);
    EXPECT_LT(o->position().y, -0.1f);
  }
}

TEST(PushField, ObjectInFireBurnsAwayUnlessItReachesTheWaterFirst) {
  Campo c;
  c.construir(10.0f, [&](rp::Engine& e) {
    c.fuego(e, Vec3(2.0f, 0.0f, 5.0f));
    c.objeto(e, 6, Vec3(2.0f, 0.25f, 5.0f));  // away from the player's lane
    c.fuego(e, Vec3(6.0f, 0.0f, 4.0f));
    c.objeto(e, 6, Vec3(6.0f, 0.25f, 4.0f));  // in it
  });
  rp::Ref<Object> lejos = c.objetos[0];
  rp::Ref<Object> enCamino = c.objetos[1];
  c.w.step();
  c.empujar(2.6f);
  EXPECT_LT(c.w.engine().time(), 4.0);
  c.w.runFor(5.5 - c.w.engine().time());
  EXPECT_FALSE(lejos);
  ASSERT_TRUE(enCamino);
  EXPECT_GT(enCamino->position().z, kOrilla);
  EXPECT_EQ(Interfaz::cantObj, 1.0f);
  EXPECT_EQ(support::playCount(ClipBurntUp), 1);
  // The rescued one keeps floating well past the five seconds.
  c.w.runFor(5.0);
  EXPECT_TRUE(enCamino);
}

}  // namespace
