// The tool wheel: the sector at the stop, the spin and its slowing frame by frame, and what the
// stop sets off (tool, patrol, countdown) on each kind of level.
#include <gtest/gtest.h>

#include <string>

#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Ruleta.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/RenderComponents.h"
#include "scenes/Scenes.h"
#include "support/SpriteChecks.h"
#include "support/TestWorld.h"

using rp::Engine;
using rp::Object;
using rp::Vec3;

namespace {

struct Level {
  Ruleta* wheel = nullptr;
  Interfaz* hud = nullptr;
  Jugador* player = nullptr;
  Enemigo* enemy = nullptr;
  Object* mount = nullptr;
};

// The level scene's pieces the wheel talks to, in scene-data order, with the wheel's own scene data.
// A start speed range of (w, w) makes every spin start at w.
Level makeLevel(TestWorld& w, int level, float startSpeed, float slowing) {
  Info::nivel = level;
  Level l;
  w.build([&](Engine& e) {
    Object* canvas = e.create("HUD");
    l.hud = canvas->addComponent<Interfaz>();
    auto* esc = e.create("Escenario")->addComponent<Escenario>();
    esc->tiempo = 90;
    esc->objetivo = 50.0f;
    esc->x2 = 10.0f;

    Object* p = e.create("Jugador");
    l.player = p->addComponent<Jugador>();
    l.mount = e.create("Herramienta", p);
    l.player->padreHerramienta = l.mount;
    for (int k = 0; k < 8; ++k) {
      Object* t = e.createTemplate("Tool" + std::to_string(k));
      t->addComponent<rp::MeshRenderer>("box")->color = rp::Vec4(0.12f * static_cast<float>(k), 0.5f, 0.3f, 1.0f);
      t->setLocalScale(Vec3(0.3f, 0.2f, 1.0f + 0.1f * static_cast<float>(k)));
      l.player->herramientas.emplace_back(t);
    }

    Object* floor = e.create("Suelo");
    floor->setPosition({6.0f, -0.5f, 4.0f});
    floor->setLocalScale({12.0f, 1.0f, 8.0f});
    floor->addComponent<rp::NavFloor>();
    Object* en = e.create("Enemigo");
    en->setPosition({11.0f, 0.0f, 1.0f});
    auto* agent = en->addComponent<rp::NavAgent>();
    l.enemy = en->addComponent<Enemigo>();
    l.enemy->nav = agent;
    l.enemy->suelo = floor;
    l.enemy->aguas = {1, 0, 2};

    scenes::buildWheel(e, canvas);
    l.wheel = canvas->getComponentInChildren<Ruleta>();
    l.wheel->primerImpulso = rp::Vec2(startSpeed);
    l.wheel->desaceleracion = slowing;
  });
  return l;
}

std::string mounted(const Level& l) {
  Object* t = l.player->herramienta.get();
  return t ? t->name() : "";
}
bool patrolling(const Level& l) { return l.enemy->nav->hasPath(); }
bool counting(const Level& l) { return l.hud->cor.running(); }

}  // namespace

// Needle angles at the stop pick the sector, and the sector picks the tool.
TEST(Ruleta, NeedleAngleAtTheStopChoosesTheTool) {
  struct Case {
    float angle;
    int tool;
  };
  // Right at a boundary the sector comes from the angle itself, not a rounded one.
  for (Case c : {Case{0.0f, 0}, Case{44.9f, 0}, Case{44.9996f, 0}, Case{45.0f, 1}, Case{134.99f, 2}, Case{135.0f, 3},
                 Case{225.0f, 5}, Case{315.0f, 7}, Case{359.9f, 7}, Case{359.9996f, 7}, Case{-0.0001f, 7}}) {
    TestWorld w;
    // Level 2: the first frame hides the wheel; then it is shown and stopped at the angle.
    Level l = makeLevel(w, 2, 0.0f, 100.0f);
    w.step();
    ASSERT_FALSE(l.wheel->object().activeSelf());
    l.wheel->object().setActive(true);
    l.wheel->PonerAguja(c.angle);
    l.wheel->startRoutine(l.wheel->RotarRuleta());
    EXPECT_EQ(mounted(l), "Tool" + std::to_string(c.tool)) << "angle " << c.angle;
    EXPECT_FALSE(l.wheel->object().activeSelf());
  }
  for (float a : {0.0f, 44.999f, 45.0f, 359.999f}) EXPECT_EQ(Ruleta::Sector(a), static_cast<int>(a / 45.0f));
}

TEST(Ruleta, LevelsWithoutTheEnemyGiveToolFiveAtOnce) {
  for (int level : {3, 0, 68}) {
    TestWorld w;
    Level l = makeLevel(w, level, 500.0f, 100.0f);
    EXPECT_EQ(Ruleta::inst.get(), l.wheel);
    w.step();
    EXPECT_EQ(mounted(l), "Tool5");
    EXPECT_TRUE(counting(l));
    EXPECT_FALSE(l.wheel->object().activeSelf());
    EXPECT_EQ(l.wheel->Angulo(), 0.0f);
    w.step(120);
    EXPECT_FALSE(patrolling(l));
    EXPECT_EQ(l.mount->childCount(), 1u);
  }
}

// Start speed 120 and slowing 60 at 60 frames a second: the needle turns 2, 119/60, 118/60 ...
// degrees in frames 1 to 120 (121 in all), and stops in frame 121.
TEST(Ruleta, SpinSlowsFrameByFrameAndTheStopSetsEverythingOff) {
  for (int level : {4, 69}) {
    TestWorld w;
    Level l = makeLevel(w, level, 120.0f, 60.0f);
    w.step();
    EXPECT_NEAR(l.wheel->Angulo(), 358.0f, 1e-3f);
    EXPECT_NEAR(l.wheel->manecilla->localEulerAngles().z, l.wheel->Angulo(), 1e-3f) << "the needle shows its angle";
    EXPECT_FLOAT_EQ(l.wheel->velocidadActual, 119.0f);
    w.step();
    EXPECT_NEAR(l.wheel->Angulo(), 358.0f - 119.0f / 60.0f, 1e-3f);
    w.step(118);
    EXPECT_NEAR(l.wheel->Angulo(), 360.0f - 121.0f, 2e-3f);
    EXPECT_EQ(l.wheel->velocidadActual, 0.0f);
    // Still spinning: no tool, no patrol, no countdown.
    EXPECT_TRUE(l.wheel->object().activeSelf());
    EXPECT_EQ(mounted(l), "");
    EXPECT_FALSE(patrolling(l));
    EXPECT_FALSE(counting(l));

    w.step();
    EXPECT_NEAR(l.wheel->Angulo(), 239.0f, 2e-3f);  // the stop frame does not turn
    EXPECT_EQ(mounted(l), "Tool5");
    EXPECT_FALSE(l.wheel->object().activeSelf());
    EXPECT_TRUE(patrolling(l));
    EXPECT_TRUE(counting(l));
  }
}

// Power-up outcome 8 comes from a contact step, inside a physics step: the spin's first turn there
// still goes by the frame's duration, not the physics step's.
class SpinFromPhysics : public rp::Component {
  RP_COMPONENT(SpinFromPhysics)
 public:
  bool done = false;
  void onPhysicsStep() override {
    if (done) return;
    done = true;
    Ruleta::inst->object().setActive(true);
    Ruleta::inst->RutinaRuleta();
  }
};

TEST(Ruleta, SpinStartedInAPhysicsStepTurnsByTheFrameDuration) {
  // 0.05 s frames: two or three physics steps of 0.02 s a frame.
  TestWorld w(0.05);
  Level l = makeLevel(w, 2, 100.0f, 40.0f);
  w.step();
  ASSERT_FALSE(l.wheel->object().activeSelf());
  w.build([](Engine& e) { e.create("Caja")->addComponent<SpinFromPhysics>(); });
  w.step();
  EXPECT_NEAR(l.wheel->Angulo(), 360.0f - 100.0f * 0.05f, 1e-3f);
  EXPECT_FLOAT_EQ(l.wheel->velocidadActual, 100.0f - 40.0f * 0.05f);
  w.step();
  EXPECT_NEAR(l.wheel->Angulo(), 360.0f - 5.0f - 98.0f * 0.05f, 1e-3f);
  EXPECT_FLOAT_EQ(l.wheel->velocidadActual, 96.0f);
}

TEST(Ruleta, PauseHoldsTheNeedle) {
  TestWorld w;
  Level l = makeLevel(w, 9, 300.0f, 60.0f);
  w.step(10);
  const float angle = l.wheel->Angulo(), speed = l.wheel->velocidadActual;
  rp::Time::setTimeScale(0.0f);
  w.step(30);
  EXPECT_EQ(l.wheel->Angulo(), angle);
  EXPECT_EQ(l.wheel->velocidadActual, speed);
  rp::Time::setTimeScale(1.0f);
  w.step();
  EXPECT_NE(l.wheel->Angulo(), angle);
  EXPECT_FLOAT_EQ(l.wheel->velocidadActual, speed - 1.0f);
}

// Power-up outcome 8 during the first spin of level 9: the needle jumps back to 0 and a second spin
// runs beside the first, both slowing the one speed; one stop, one tool, one countdown.
TEST(Ruleta, SpinAskedForDuringASpinRestartsItWithOneStop) {
  TestWorld w;
  Level l = makeLevel(w, 9, 120.0f, 60.0f);
  w.step(30);
  // Back to 0, and the new spin's first turn at once, from a fresh start speed.
  l.wheel->RutinaRuleta();
  EXPECT_NEAR(l.wheel->Angulo(), 358.0f, 1e-3f);
  EXPECT_FLOAT_EQ(l.wheel->velocidadActual, 119.0f);
  w.step();
  EXPECT_FLOAT_EQ(l.wheel->velocidadActual, 117.0f);  // slowed twice in the frame
  int frames = 1;
  while (l.wheel->object().activeSelf() && frames < 200) {
    w.step();
    ++frames;
  }
  // 119 - 2 per frame reaches 1 in frame 59; one spin takes it to 0 in frame 60 and the other stops.
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(l.mount->childCount(), 1u);
  EXPECT_TRUE(patrolling(l));
  ASSERT_TRUE(counting(l));
  // One countdown chain: one second off per second.
  const int s = l.hud->segundos;
  w.runFor(2.0);
  EXPECT_EQ(l.hud->segundos, s - 2);
}

// Power-up outcome 8 on level 12: the countdown is held while the wheel spins, then runs on from
// the seconds it held; the new tool replaces the old one, and no patrol starts.
TEST(Ruleta, SpinOfThePowerUpChangesTheToolAndResumesTheCountdown) {
  TestWorld w;
  Level l = makeLevel(w, 12, 60.0f, 90.0f);
  w.step();
  ASSERT_EQ(mounted(l), "Tool5");
  w.runFor(3.2);
  const int held = l.hud->segundos;
  EXPECT_EQ(held, 87);

  l.hud->PararCoru();
  l.wheel->object().setActive(true);
  l.wheel->RutinaRuleta();
  for (int i = 0; i < 300 && l.wheel->object().activeSelf(); ++i) {
    EXPECT_FALSE(counting(l));
    w.step();
  }
  EXPECT_FALSE(l.wheel->object().activeSelf());
  EXPECT_EQ(l.hud->segundos, held);
  EXPECT_TRUE(counting(l));
  w.runFor(1.05);
  EXPECT_EQ(l.hud->segundos, held - 1);
  // 60 deg/s slowing by 90 turns the needle 20.5 degrees back: sector 7.
  EXPECT_EQ(mounted(l), "Tool7");
  ASSERT_EQ(l.mount->childCount(), 2u);
  EXPECT_FALSE(l.mount->child(0)->activeSelf());
  EXPECT_TRUE(l.mount->child(1)->activeSelf());
  EXPECT_FALSE(patrolling(l));
}

// The tool pictures are painted when first drawn, which may be long after the level that built the
// wheel is gone: they are made from what the wheel took of the tools then.
TEST(Ruleta, ToolPicturesArePaintedAfterTheirLevelIsGone) {
  {
    TestWorld w;
    makeLevel(w, 2, 0.0f, 100.0f);
  }
  std::vector<std::string> names;
  for (int k = 0; k < 8; ++k) names.push_back("wheel_tool_" + std::to_string(k));
  expectPaintedAndDistinct(names);
}
