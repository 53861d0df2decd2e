// The freeze: the ice mini-game's count of pushes, the break, and the broken ice shrinking away,
// in the level scene's own player, HUD and sound manager with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SCRIPTS/Congelado.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/HieloRoto.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Sonido.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"
#include "support/game/SoundRecord.h"

using rp::Object;
using rp::Vec3;

namespace {

using support::campos;

// The level scene's HUD, sound manager, effect pool and player on a plain floor.
class Congelamiento : public support::GameTest {
 protected:
  TestWorld w;
  Jugador* j = nullptr;
  Congelado* c = nullptr;
  rp::Joystick* stick = nullptr;

  void SetUp() override {
    support::GameTest::SetUp();
    w.build([&](rp::Engine& e) {
      support::escenaSinNivel(e, Vec3(0.0f, -0.5f, 0.0f), Vec3(30.0f, 1.0f, 30.0f), /*ruleta=*/false);
    });
    // A level with objects still to push: no victory at the first frame.
    Escenario::inst->x2 = 10.0f;
    Escenario::inst->objetivo = 50.0f;
    j = Jugador::inst.get();
    c = j->object().getComponentInChildren<Congelado>(true);
    stick = j->joy.get();
    stick->useKeyboard = false;
    w.step();
    support::clearPlays();
  }

  // What the freeze outcome does.
  void congelar() {
    Jugador::cong = true;
    j->anim->speed = 0.0f;
    j->congelado->setEnabled(true);
    j->setEnabled(false);
  }
  void empujar(float h) {
    stick->setTestInput(h, 0.0f);
    w.step();
  }
  Object* hielo() const { return c->hielo.get(); }
  Object* roto() const { return c->hieloRoto.get(); }
  Object* pista() const { return Interfaz::inst->tutorial.get(); }
  int toques() { return campos(*c)["toques"].get<int>(); }
  int lado() { return campos(*c)["lado"].get<int>(); }
  std::vector<int> clips() const {
    std::vector<int> r;
    for (auto& p : support::plays()) {
      EXPECT_EQ(p.volume, 1.0f);
      EXPECT_EQ(p.spatialBlend, 0.0f);
      r.push_back(p.clip);
    }
    return r;
  }
};

TEST_F(Congelamiento, SceneStartsThawedWithTheIceWiredToThePlayer) {
  EXPECT_EQ(j->congelado.get(), c);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(c->jugador.get(), j);
  EXPECT_EQ(c->joy.get(), stick);
  EXPECT_GE(c->toquesNecesarios, 1);
  EXPECT_FALSE(hielo()->activeSelf());
  EXPECT_FALSE(roto()->activeSelf());
  EXPECT_FALSE(pista()->activeSelf());
  // The broken ice stays where it broke: it does not hang under the player.
  EXPECT_FALSE(roto()->isDescendantOf(&j->object()));
  EXPECT_EQ(roto()->getComponent<HieloRoto>()->hielo.get(), hielo());
}

TEST_F(Congelamiento, OnlyPushesToTheOtherSideCountAndEachSetsTheTilt) {
  c->toquesNecesarios = 1000;
  struct Paso {
    float h;
    int toques, lado;
    float z;  // the object's z angle after the push, as read back in [0, 360)
  };
  // The first push counts whichever side it goes to; holding, or coming back to the same side
  // after the centre, does not count.
  const std::vector<std::vector<Paso>> secuencias = {
      {{0.0f, 0, 0, 5.0f},    {1.0f, 1, 1, 358.0f},    {0.4f, 1, 1, 358.0f}, {-0.2f, 2, -1, 2.0f},
       {-1.0f, 2, -1, 2.0f},  {0.0f, 2, -1, 2.0f},     {-1.0f, 2, -1, 2.0f}, {0.7f, 3, 1, 358.0f}},
      {{-0.6f, 1, -1, 2.0f},  {1.0f, 2, 1, 358.0f},    {-1.0f, 3, -1, 2.0f}},
  };
  for (const auto& pasos : secuencias) {
    Object& o = c->object();
    o.setEulerAngles(Vec3(10.0f, 37.0f, 5.0f));
    congelar();
    EXPECT_TRUE(hielo()->activeSelf());
    EXPECT_TRUE(pista()->activeSelf());
    EXPECT_EQ(toques(), 0);
    EXPECT_EQ(lado(), 0);
    size_t sonidos = 0;
    for (const Paso& p : pasos) {
      int antes = toques();
      empujar(p.h);
      SCOPED_TRACE(p.h);
      EXPECT_EQ(toques(), p.toques);
      EXPECT_EQ(lado(), p.lado);
      Vec3 e = o.eulerAngles();
      EXPECT_NEAR(e.z, p.z, 1e-3f);
      EXPECT_NEAR(e.y, 37.0f, 1e-3f);
      if (p.toques > antes) {
        EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f), 180.0f, 1e-3f);
      }
      // One crack per counted push, none otherwise.
      sonidos += static_cast<size_t>(p.toques - antes);
      EXPECT_EQ(clips().size(), sonidos);
    }
    // A new freeze starts a new count.
    c->setEnabled(false);
    support::clearPlays();
  }
}

TEST_F(Congelamiento, EnablingAgainWhileFrozenKeepsTheCount) {
  c->toquesNecesarios = 10;
  congelar();
  empujar(1.0f);
  empujar(-1.0f);
  c->setEnabled(true);
  EXPECT_EQ(toques(), 2);
  EXPECT_EQ(lado(), -1);
}

TEST_F(Congelamiento, EachCrackIsDrawnAnewFromTheSixCrackClips) {
  c->toquesNecesarios = 1000;
  congelar();
  for (int i = 0; i < 120; ++i) empujar(i % 2 == 0 ? 1.0f : -1.0f);
  std::vector<int> r = clips();
  ASSERT_EQ(r.size(), 120u);
  std::set<int> distintos(r.begin(), r.end());
  EXPECT_EQ(distintos, (std::set<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(Congelamiento, TheLastCountedPushBreaksTheIceAndThePlayerWalksAgain) {
  for (int necesarios : {1, 8}) {
    SCOPED_TRACE(necesarios);
    c->toquesNecesarios = necesarios;
    congelar();
    support::clearPlays();
    Vec3 quieto = j->object().position();
    for (int i = 1; i < necesarios; ++i) {
      empujar(i % 2 == 1 ? 1.0f : -1.0f);
      EXPECT_TRUE(c->enabled());
      EXPECT_FALSE(j->enabled());
    }
    // The stick rocks the ice, not the character.
    EXPECT_LT(rp::distance(j->object().position(), quieto), 0.01f);
    Object& ice = *hielo();
    Vec3 donde = ice.position();
    empujar(necesarios % 2 == 1 ? 1.0f : -1.0f);
    // In the push's own frame: the crack, then the break.
    std::vector<int> r = clips();
    ASSERT_EQ(r.size(), static_cast<size_t>(necesarios + 1));
    EXPECT_GE(r[r.size() - 2], 5);
    EXPECT_LE(r[r.size() - 2], 10);
    EXPECT_EQ(r.back(), 14);
    EXPECT_FALSE(pista()->activeSelf());
    EXPECT_FALSE(ice.activeSelf());
    EXPECT_FALSE(Jugador::cong);
    EXPECT_TRUE(j->enabled());
    EXPECT_FALSE(c->enabled());
    ASSERT_TRUE(roto()->activeSelf());
    EXPECT_LT(rp::distance(roto()->position(), ice.position()), 1e-5f);
    EXPECT_LT(rp::distance(roto()->position(), donde), 0.05f);  // tilted, not moved
    EXPECT_GT(std::fabs(glm::dot(roto()->rotation(), ice.rotation())), 0.99999f);
    // The playback speed stays 0 until the stick moves the character again.
    EXPECT_EQ(j->anim->speed, 0.0f);
    Vec3 antes = j->object().position();
    Vec3 pedazos = roto()->position();
    stick->setTestInput(0.0f, 1.0f);
    w.runFor(0.5);
    EXPECT_GT(j->object().position().z, antes.z + 1.0f);
    EXPECT_GT(j->anim->speed, 0.0f);
    EXPECT_EQ(roto()->position(), pedazos);
    stick->clearTestInput();
    w.runFor(4.0);
    EXPECT_FALSE(roto()->activeSelf());
    support::clearPlays();
  }
}

TEST_F(Congelamiento, AFreezeDuringAReversalLeavesTheReversalOnItsOwnClock) {
  c->toquesNecesarios = 1;
  struct Caso {
    double rotura;  // seconds after the reversal began when the ice breaks
    float sentido;  // which way along x a push to the right then moves the character
  };
  const Caso casos[] = {{4.0, -1.0f}, {11.0, 1.0f}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.rotura);
    Vec3 caja = j->object().position() + Vec3(0.0f, 0.6f, 0.0f);
    j->Premio(1, caja);
    w.runFor(2.0);
    j->Premio(3, caja);
    EXPECT_FALSE(j->enabled());
    EXPECT_TRUE(c->enabled());
    w.runFor(k.rotura - 2.0);
    // The freeze does not hold the reversal's clock.
    EXPECT_EQ(j->orden, k.rotura < 10.0 ? -1 : 1);
    empujar(1.0f);
    ASSERT_TRUE(j->enabled());
    Vec3 antes = j->object().position();
    stick->setTestInput(1.0f, 0.0f);
    w.runFor(0.3);
    stick->clearTestInput();
    EXPECT_GT((j->object().position().x - antes.x) * k.sentido, 0.5f);
    w.runFor(7.0);  // past any reversal still running
    EXPECT_EQ(j->orden, 1);
  }
}

// ---------------------------------------------------------------- broken ice on its own

struct Roto {
  Object* hielo = nullptr;
  Object* obj = nullptr;
  std::vector<Object*> trozos;
};

// A broken-ice object with `n` shards posed apart, stored inactive as in the scene.
Roto romper(rp::Engine& e, int n) {
  Roto r;
  e.build([&](rp::Engine& en) {
    r.hielo = en.create("Hielo");
    r.hielo->setPosition(Vec3(3.0f, 0.0f, -2.0f));
    r.hielo->setEulerAngles(Vec3(0.0f, 40.0f, 2.0f));
    r.obj = en.create("HieloRoto");
    auto* hr = r.obj->addComponent<HieloRoto>();
    hr->hielo = r.hielo;
    for (int i = 0; i < n; ++i) {
      Object* t = en.create("Trozo" + std::to_string(i), r.obj);
      t->setLocalPosition(Vec3(0.3f * static_cast<float>(i), 0.2f, 0.0f));
      t->setLocalEulerAngles(Vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
      hr->transforms.emplace_back(t);
      r.trozos.push_back(t);
    }
    r.obj->setActive(false);
  });
  return r;
}

TEST(HieloRotoSolo, ShardsWaitASecondThenShrinkOnePassPerFrame) {
  struct Caso {
    int trozos;
    double dt;
    int cuadros;  // frames from the first shrink pass to the hiding
  };
  // N shards advance the clock N frames' worth each pass: 4 at 1/60 s take 105 frames (7 / (4/60)).
  const Caso casos[] = {{4, 1.0 / 60.0, 105}, {6, 1.0 / 60.0, 70}, {4, 1.0 / 30.0, 53}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.trozos << " shards at " << k.dt);
    TestWorld w(k.dt);
    Roto r = romper(w.engine(), k.trozos);
    r.obj->setActive(true);
    EXPECT_LT(rp::distance(r.obj->position(), r.hielo->position()), 1e-5f);
    EXPECT_GT(std::fabs(glm::dot(r.obj->rotation(), r.hielo->rotation())), 0.99999f);
    // Whole through the 1 s wait.
    int espera = 0;
    while (r.trozos.back()->localScale() == rp::vec::one && espera < 1000) {
      w.step();
      ++espera;
    }
    EXPECT_NEAR(espera * k.dt, 1.0, k.dt + 1e-9);
    // Within the first pass each later shard is a little smaller; shard 0 is still whole.
    const float dt = static_cast<float>(k.dt);
    for (int i = 0; i < k.trozos; ++i)
      EXPECT_NEAR(r.trozos[static_cast<size_t>(i)]->localScale().x, 1.0f - static_cast<float>(i) * dt / 7.0f, 1e-6f);
    int cuadros = 0;
    while (r.obj->activeSelf() && cuadros < 2000) {
      w.step();
      ++cuadros;
    }
    EXPECT_EQ(cuadros, k.cuadros);
  }
}

TEST(HieloRotoSolo, PosesResetAtEachShowingAndNothingRunsOnAPausedClockOrWithoutShards) {
  TestWorld w;
  Roto r = romper(w.engine(), 4);
  r.obj->setActive(true);
  w.runFor(1.5);
  // A pause holds the shrink where it is, the wait included.
  Vec3 medio = r.trozos[2]->localScale();
  ASSERT_LT(medio.x, 1.0f);
  w.engine().setTimeScale(0.0f);
  w.step();  // this pass still shows the last frame's advance
  medio = r.trozos[2]->localScale();
  w.step(600);
  EXPECT_EQ(r.trozos[2]->localScale(), medio);
  w.engine().setTimeScale(1.0f);
  // Shown again while shown: no reset, no second routine; it ends on the first one's clock.
  r.trozos[0]->setLocalPosition(Vec3(9.0f));
  r.obj->setActive(true);
  EXPECT_EQ(r.trozos[0]->localPosition(), Vec3(9.0f));
  w.runFor(1.5);
  EXPECT_FALSE(r.obj->activeSelf());
  // The next showing puts every shard back as authored, at full size.
  r.hielo->setPosition(Vec3(-4.0f, 0.0f, 6.0f));
  r.obj->setActive(true);
  EXPECT_LT(rp::distance(r.obj->position(), Vec3(-4.0f, 0.0f, 6.0f)), 1e-5f);
  for (size_t i = 0; i < r.trozos.size(); ++i) {
    EXPECT_EQ(r.trozos[i]->localScale(), rp::vec::one);
    EXPECT_LT(rp::distance(r.trozos[i]->localPosition(), Vec3(0.3f * static_cast<float>(i), 0.2f, 0.0f)), 1e-6f);
  }
  w.engine().setTimeScale(0.0f);
  w.step(120);
  EXPECT_EQ(r.trozos[3]->localScale(), rp::vec::one);

  // Without shards the clock never moves and the object is never hidden.
  TestWorld w2;
  Roto vacio = romper(w2.engine(), 0);
  vacio.obj->setActive(true);
  w2.runFor(20.0);
  EXPECT_TRUE(vacio.obj->activeSelf());
}

}  // namespace
