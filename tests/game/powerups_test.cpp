// Power-up boxes and what they give, and the gems: headless, with the level scene's real HUD, sound
// manager, effect pool, wheel and player on a floor, and real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Gemas.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/PowerUp.h"
#include "SCRIPTS/Ruleta.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/game/GameTest.h"
#include "support/game/SoundRecord.h"
#include "support/TestWorld.h"

using rp::Object;
using rp::Vec3;

namespace {

using scenes::kEfectos;

// Stands in for the freeze mini-game: only its enabled switch matters here.
struct Hielo : rp::Component {
  RP_COMPONENT(Hielo)
};

class PowerUpsTest : public support::GameTest {
 protected:
  void SetUp() override {
    support::GameTest::SetUp();
    rp::Store::get().setInt("powerUp", 1);  // most tests: not the first box ever
  }
};

// One frame is one physics step, so that every wait and count below is exact.
constexpr double kPaso = 0.02;
constexpr int kPorSegundo = 50;

struct Nivel {
  Jugador* j = nullptr;
  Interfaz* hud = nullptr;
  Ruleta* ruleta = nullptr;
  Particulas* pool = nullptr;
  Hielo* hielo = nullptr;
};

// The level scene without a generated level: HUD, level state, sound, effect pool, player, wheel,
// and a wide floor whose top is y = 0. The player starts at `inicio` with tool 5 (level 0).
Nivel nivel(TestWorld& w, Vec3 inicio = Vec3(0.0f)) {
  Nivel n;
  w.build([&](rp::Engine& e) {
    Object* canvas = support::escenaSinNivel(e, Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f), /*ruleta=*/true);
    n.hud = canvas->getComponent<Interfaz>();
  });
  n.j = Jugador::inst.get();
  n.ruleta = Ruleta::inst.get();
  n.pool = Particulas::inst.get();
  n.hielo = n.j->object().addComponent<Hielo>();
  n.hielo->setEnabled(false);
  n.j->congelado = n.hielo;
  Escenario::inst->posPlayer = rp::Vec2(inicio.x, inicio.z);
  Escenario::inst->tiempo = 90;
  Escenario::inst->x2 = 10.0f;
  Escenario::inst->objetivo = 50.0f;  // far from won
  w.step();
  return n;
}

Object* caja(rp::Engine& e, Vec3 p) {
  return e.instantiate(*rp::Resources::load("Nivel/PowerUp"), p, rp::identityQuat());
}


std::vector<Gemas*> gemas(rp::Engine& e) {
  std::vector<Gemas*> r;
  for (Object* o : e.objects())
    if (Gemas* g = o->getComponent<Gemas>(); g && !o->destroyPending()) r.push_back(g);
  return r;
}

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// ---------------------------------------------------------------- the box

TEST_F(PowerUpsTest, BoxStandsUpAtCreationAndTurnsAboutTheVerticalByScaledTime) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  Object* b = caja(w.engine(), Vec3(5.0f, 0.5f, 5.0f));
  // Its own z axis points up; x starts along world x.
  expectNear(b->rotation() * rp::vec::forward, rp::vec::up);
  expectNear(b->rotation() * rp::vec::right, rp::vec::right);
  w.step(kPorSegundo);
  // 25 degrees a second in the negative sense about its own (upright) z: x turns toward +z.
  float a = 25.0f * rp::kDeg2Rad;
  expectNear(b->rotation() * rp::vec::right, Vec3(std::cos(a), 0.0f, std::sin(a)));
  expectNear(b->rotation() * rp::vec::forward, rp::vec::up);
  rp::Quat antes = b->rotation();
  w.engine().setTimeScale(0.0f);
  w.step(100);
  EXPECT_LT(rp::angleBetween(b->rotation(), antes), 1e-3f);
  (void)n;
}

// ---------------------------------------------------------------- the pickup

TEST_F(PowerUpsTest, FirstBoxEverBurstsIntoGemsAndIsRememberedAcrossARestart) {
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "rp_powerup_first";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  rp::Store::configure(dir.string());
  rp::Store::get().setInt("primero", 1);
  rp::Store::get().setInt("efectos", 1);
  std::vector<Vec3> rafaga;
  {
    TestWorld w(kPaso, 3);
    Nivel n = nivel(w);
    ASSERT_EQ(Info::powerUp, 0);  // missing in the store
    Object* b = caja(w.engine(), n.j->object().position());
    w.step();
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->destroyPending());
    EXPECT_EQ(n.j->ultimoPremio, 7);
    for (Gemas* g : gemas(w.engine())) rafaga.push_back(g->object().position());
    EXPECT_EQ(rafaga.size(), 5u);
    EXPECT_EQ(Info::powerUp, 1);
    EXPECT_EQ(rp::Store::get().getInt("powerUp"), 1);
  }
  {
    // The outcome was still drawn: the same burst follows one draw of 0 to 8.
    TestWorld w(kPaso, 3);
    Nivel n = nivel(w);
    w.step();
    rp::Random::range(0, 9);
    n.j->Premio(7, n.j->object().position());
    std::vector<Vec3> otra;
    for (Gemas* g : gemas(w.engine())) otra.push_back(g->object().position());
    ASSERT_EQ(otra.size(), rafaga.size());
    for (size_t i = 0; i < otra.size(); ++i) expectNear(otra[i], rafaga[i], 1e-5f);
  }
  // A later run reads the stored flag: its boxes give what is drawn, which is not always 7.
  rp::Store::configure(dir.string());
  std::vector<int> dados;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    TestWorld w(kPaso, seed);
    Nivel n = nivel(w);
    ASSERT_EQ(Info::powerUp, 1);
    caja(w.engine(), n.j->object().position() + Vec3(0.0f, 0.0f, 0.3f));
    w.step();
    dados.push_back(n.j->ultimoPremio);
  }
  EXPECT_NE(std::count(dados.begin(), dados.end(), 7), static_cast<long>(dados.size()));
  rp::Store::reset();
  std::filesystem::remove_all(dir);
}

TEST_F(PowerUpsTest, EveryOutcomePlaysItsClipAndShowsItsEffectWhereTheTableSays) {
  const Vec3 alta(3.0f, 2.5f, 4.0f);  // a raised box beside the player
  struct Caso {
    int r;
    int clip;
    float volumen;
    int efecto;  // -1: none from the pool
    Vec3 donde;
  };
  const Caso casos[] = {
      {0, 19, 0.8f, -1, {}},
      {1, 21, 0.6f, -1, {}},
      {2, 11, 0.7f, -1, {}},
      {3, 4, 1.0f, -1, {}},
      {4, 3, 1.0f, FxPowerUp4, alta},
      {5, 12, 1.0f, FxPowerUp5, alta},
      {6, 13, 0.6f, FxPowerUp6, {alta.x, 0.0f, alta.z}},
      {7, 15, 1.0f, FxGemBurst, alta + Vec3(0.0f, 1.0f, -1.0f)},
      {8, -1, 0.0f, -1, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.r);
    TestWorld w(kPaso);
    Nivel n = nivel(w, Vec3(2.0f, 0.0f, 3.0f));
    Object* herramienta = n.j->herramienta.get();
    ASSERT_NE(herramienta, nullptr);
    n.hud->ColocarTexto(90);
    n.hud->InicioCrono();
    support::clearPlays();
    n.j->Premio(c.r, alta);

    if (c.clip >= 0) {
      std::vector<rp::PlayRecord> s = support::plays(c.clip);
      ASSERT_GE(s.size(), 1u);
      EXPECT_EQ(s[0].volume, c.volumen);
      EXPECT_EQ(s[0].spatialBlend, 0.0f);
      // Outcome 6 also plays its clip at the player, audible to 11 units.
      ASSERT_EQ(s.size(), c.r == 6 ? 2u : 1u);
      if (c.r == 6) {
        EXPECT_EQ(s[1].spatialBlend, 1.0f);
        EXPECT_EQ(s[1].volume, 0.6f);
        EXPECT_EQ(s[1].maxDistance, 11.0f);
        expectNear(s[1].position, n.j->object().position());
      }
    } else {
      EXPECT_TRUE(support::plays().empty());
    }
    for (int i = FxPowerUp4; i <= FxGemBurst; ++i) {
      std::vector<Object*> fx = support::activas(n.pool, i);
      ASSERT_EQ(fx.size(), i == c.efecto ? 1u : 0u) << kEfectos[i];
      if (i == c.efecto) expectNear(fx[0]->position(), c.donde);
    }
    EXPECT_EQ(n.j->velocidad, c.r == 0 ? 1.4f : 1.0f);
    EXPECT_EQ(n.j->velPart->activeSelf(), c.r == 0);
    EXPECT_EQ(n.hud->velocidad->activeSelf(), c.r == 0);
    EXPECT_EQ(n.j->orden, c.r == 1 ? -1 : 1);
    EXPECT_EQ(n.j->mareoPart->activeSelf(), c.r == 1);
    EXPECT_EQ(n.j->iman->activeSelf(), c.r == 2);
    EXPECT_EQ(herramienta->activeSelf(), c.r != 2);
    EXPECT_EQ(Jugador::cong, c.r == 3);
    EXPECT_EQ(n.hielo->enabled(), c.r == 3);
    EXPECT_EQ(n.j->enabled(), c.r != 3);
    if (c.r == 3) {
      EXPECT_EQ(n.j->anim->speed, 0.0f);
    }
    EXPECT_EQ(gemas(w.engine()).size(), c.r == 7 ? 5u : 0u);
    EXPECT_EQ(n.ruleta->object().activeSelf(), c.r == 8);
    EXPECT_EQ(n.hud->cor.running(), c.r != 8);
    if (c.r == 8) {
      EXPECT_GT(n.ruleta->velocidadActual, 0.0f);
    }
  }
}

TEST_F(PowerUpsTest, TwoBoxesInOnePhysicsStepGiveTwoOutcomesEachWithItsOwnDraw) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  Vec3 p = n.j->object().position();
  Object* a = caja(w.engine(), p + Vec3(0.2f, 0.5f, 0.0f));
  Object* b = caja(w.engine(), p + Vec3(-0.2f, 0.5f, 0.0f));
  // Seed 77's first draw is an outcome that draws no random numbers itself, so the second pickup
  // takes the second draw.
  rp::Random::seed(77);
  int r1 = rp::Random::range(0, 9), r2 = rp::Random::range(0, 9);
  rp::Random::seed(77);
  support::clearPlays();
  w.step();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  const int clips[9] = {19, 21, 11, 4, 3, 12, 13, 15, -1};
  ASSERT_NE(r1, 7);
  ASSERT_NE(r1, 8);
  std::vector<int> oidos;
  for (auto& s : support::plays())
    if (s.spatialBlend == 0.0f) oidos.push_back(s.clip);
  std::vector<int> esperados;
  for (int r : {r1, r2})
    if (clips[r] >= 0) esperados.push_back(clips[r]);
  EXPECT_EQ(oidos, esperados) << r1 << " " << r2;
}

TEST_F(PowerUpsTest, AFrozenOrFinishedPlayerStillTakesABox) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  n.j->setEnabled(false);
  Object* b = caja(w.engine(), n.j->object().position() + Vec3(0.0f, 0.5f, 0.0f));
  w.step();
  EXPECT_FALSE(b->activeSelf());
  EXPECT_GE(n.j->ultimoPremio, 0);
}

// ---------------------------------------------------------------- timed outcomes

TEST_F(PowerUpsTest, TwoBoostsFourSecondsApartEndWithTheFirstAndPlayTheEndClipTwice) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  n.j->Premio(0, Vec3(0.0f));
  w.step(4 * kPorSegundo);
  n.j->Premio(0, Vec3(0.0f));
  EXPECT_EQ(support::plays(19).size(), 2u);
  w.step(6 * kPorSegundo - 1);
  EXPECT_EQ(n.j->velocidad, 1.4f);
  EXPECT_TRUE(n.hud->velocidad->activeSelf());
  w.step();
  // 10 s after the first pickup: the factor, the trail and the marker go together.
  EXPECT_EQ(n.j->velocidad, 1.0f);
  EXPECT_FALSE(n.j->velPart->activeSelf());
  EXPECT_FALSE(n.hud->velocidad->activeSelf());
  EXPECT_EQ(support::plays(20).size(), 1u);
  w.step(4 * kPorSegundo);
  std::vector<rp::PlayRecord> fin = support::plays(20);
  ASSERT_EQ(fin.size(), 2u);
  EXPECT_EQ(fin[1].volume, 0.8f);
  EXPECT_EQ(n.j->velocidad, 1.0f);
  EXPECT_FALSE(n.j->velPart->activeSelf());
  // A later boost shows the marker again for its own ten seconds.
  n.j->Premio(0, Vec3(0.0f));
  EXPECT_TRUE(n.hud->velocidad->activeSelf());
  w.step(10 * kPorSegundo);
  EXPECT_FALSE(n.hud->velocidad->activeSelf());
}

TEST_F(PowerUpsTest, ReversalEndsOnItsOwnClockWhileThePlayerIsFrozen) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  n.j->Premio(1, Vec3(0.0f));
  w.step(3 * kPorSegundo);
  n.j->Premio(3, Vec3(0.0f));
  ASSERT_FALSE(n.j->enabled());
  w.step(7 * kPorSegundo);
  EXPECT_EQ(n.j->orden, 1);
  EXPECT_FALSE(n.j->mareoPart->activeSelf());
  EXPECT_TRUE(Jugador::cong);
  EXPECT_EQ(support::plays(21).size(), 1u);  // no clip at its end
}

TEST_F(PowerUpsTest, MagnetDuringABoostHidesTheToolForFiveSecondsAndLeavesTheSpeedAlone) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  Object* herramienta = n.j->herramienta.get();
  n.j->Premio(0, Vec3(0.0f));
  w.step(kPorSegundo);
  n.j->Premio(2, Vec3(0.0f));
  EXPECT_TRUE(n.j->iman->activeSelf());
  EXPECT_FALSE(herramienta->activeSelf());
  EXPECT_EQ(n.j->velocidad, 1.4f);
  w.step(5 * kPorSegundo);
  EXPECT_FALSE(n.j->iman->activeSelf());
  EXPECT_TRUE(herramienta->activeSelf());
  EXPECT_EQ(n.j->velocidad, 1.4f);
  w.step(4 * kPorSegundo);
  EXPECT_EQ(n.j->velocidad, 1.0f);
}

TEST_F(PowerUpsTest, MagnetWithNoToolHidesNothingAndShowsNothingBack) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  n.j->herramienta->setActive(false);
  n.j->herramienta = {};
  n.j->Premio(2, Vec3(0.0f));
  w.step(kPorSegundo);
  // The wheel mounts a tool while the magnet is on; the magnet's end leaves it as it is.
  n.j->PonerHerramienta(3);
  n.j->herramienta->setActive(false);
  w.step(4 * kPorSegundo);
  EXPECT_FALSE(n.j->iman->activeSelf());
  EXPECT_FALSE(n.j->herramienta->activeSelf());
}

TEST_F(PowerUpsTest, PauseHoldsEveryTimedOutcome) {
  struct Caso {
    int r;
    float segundos;
  };
  for (Caso c : {Caso{0, 10.0f}, Caso{1, 10.0f}, Caso{2, 5.0f}}) {
    SCOPED_TRACE(c.r);
    TestWorld w(kPaso);
    Nivel n = nivel(w);
    auto enMarcha = [&] {
      switch (c.r) {
        case 0: return n.j->velocidad == 1.4f;
        case 1: return n.j->orden == -1;
        default: return n.j->iman->activeSelf();
      }
    };
    n.j->Premio(c.r, Vec3(0.0f));
    w.step(kPorSegundo);
    w.engine().setTimeScale(0.0f);
    w.step(30 * kPorSegundo);
    EXPECT_TRUE(enMarcha());
    w.engine().setTimeScale(1.0f);
    w.step(static_cast<int>(c.segundos) * kPorSegundo - kPorSegundo - 1);
    EXPECT_TRUE(enMarcha());
    w.step();
    EXPECT_FALSE(enMarcha());
  }
}

// ---------------------------------------------------------------- the gem burst

TEST_F(PowerUpsTest, GemBurstBesideAWallAndAmongObjectsFindsFreePointsNearThePlayer) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    TestWorld w(kPaso, seed);
    Nivel n = nivel(w, Vec3(0.0f, 0.0f, 0.0f));
    w.build([&](rp::Engine& e) {
      Object* muro = e.create("Muro");
      muro->setPosition(Vec3(1.0f, 1.0f, 0.0f));
      muro->addComponent<rp::BoxCollider>(Vec3(0.4f, 2.0f, 6.0f));
      for (int i = 0; i < 6; ++i) {
        float a = 1.0f * static_cast<float>(i);
        e.instantiate(*rp::Resources::load("Objetos/" + std::to_string(i)),
                      Vec3(-1.2f * std::cos(a), 0.35f, 1.2f * std::sin(a)), rp::identityQuat());
      }
    });
    w.step();
    Vec3 jugador = n.j->object().position();
    n.j->Premio(7, jugador + Vec3(0.0f, 0.5f, 1.0f));
    std::vector<Gemas*> g = gemas(w.engine());
    ASSERT_EQ(g.size(), 5u);
    for (Gemas* gm : g) {
      Vec3 p = gm->object().position();
      EXPECT_LE(rp::distance(p, jugador), 2.0f + 1e-5f);
      // Nothing but the gem itself within 0.5 of it: not the floor, the wall, an object, the player
      // or another gem.
      for (rp::Collider* c : rp::Physics::overlapSphere(p, 0.5f))
        EXPECT_EQ(&c->object(), &gm->object()) << c->object().name();
      EXPECT_TRUE(gm->gravedad);
      EXPECT_LT(rp::angleBetween(gm->object().rotation(), rp::quatFromEuler(Vec3(-90.0f, 0.0f, 0.0f))), 1.0f);
    }
    EXPECT_FALSE(w.logged("gem burst"));
  }
}

TEST_F(PowerUpsTest, GemBurstWithNoFreePointInReachPlacesFewerAndSaysSo) {
  // The magnet's volume is a trigger around the player, and the burst's query counts triggers.
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  n.j->Premio(2, Vec3(0.0f));
  n.j->Premio(7, n.j->object().position());
  EXPECT_EQ(gemas(w.engine()).size(), 0u);
  EXPECT_EQ(w.countLogged("gem burst"), 1);
}

// ---------------------------------------------------------------- gems

// A gem as the generator makes it; `gravedad` as if the template stored it set.
Gemas* gema(rp::Engine& e, Vec3 p, bool gravedad = false) {
  Object* t = rp::Resources::load("Nivel/Gema");
  Gemas* plantilla = t->getComponent<Gemas>();
  plantilla->gravedad = gravedad;
  Object* o = e.instantiate(*t, p, rp::quatFromEuler(Vec3(-90.0f, 0.0f, 0.0f)));
  plantilla->gravedad = false;
  return o->getComponent<Gemas>();
}

TEST_F(PowerUpsTest, GemHoversSpinningUntilDisturbedThenFallsWithoutSpinning) {
  TestWorld w(kPaso);
  nivel(w, Vec3(20.0f, 0.0f, 0.0f));
  Gemas* g = gema(w.engine(), Vec3(0.0f, 1.0f, 0.0f));
  rp::Rigidbody* rb = g->rb.get();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->useGravity());
  w.step(kPorSegundo);
  // 25 degrees a second in the negative sense about its upright z, one pass more than frames (the
  // first runs as it is made); still in place.
  Vec3 x = g->object().rotation() * rp::vec::right;
  float a = 25.0f * 1.02f * rp::kDeg2Rad;
  expectNear(x, Vec3(std::cos(a), 0.0f, std::sin(a)), 2e-3f);
  expectNear(g->object().position(), Vec3(0.0f, 1.0f, 0.0f));
  // Paused, it stands still.
  rp::Quat antes = g->object().rotation();
  w.engine().setTimeScale(0.0f);
  w.step(20);
  EXPECT_LT(rp::angleBetween(g->object().rotation(), antes), 1e-3f);
  w.engine().setTimeScale(1.0f);
  // Disturbed: the next pass switches gravity on and no longer turns it.
  g->gravedad = true;
  antes = g->object().rotation();
  w.step();
  EXPECT_TRUE(rb->useGravity());
  w.step(kPorSegundo);
  EXPECT_LT(g->object().position().y, 0.5f);  // fallen to the floor
  EXPECT_GT(g->object().position().y, -0.1f);
}

TEST_F(PowerUpsTest, GemMadeDisturbedFallsAtOnceAndOneInsideATriggerFallsAfterAStep) {
  TestWorld w(kPaso);
  nivel(w, Vec3(20.0f, 0.0f, 0.0f));
  Gemas* caida = gema(w.engine(), Vec3(0.0f, 1.0f, 0.0f), true);
  EXPECT_TRUE(caida->rb->useGravity());  // inside the creation step

  w.build([](rp::Engine& e) { support::volumen(e, "Fuego", Vec3(-5.0f, 1.0f, 0.0f), Vec3(2.0f)); });
  Gemas* dentro = gema(w.engine(), Vec3(-5.0f, 1.0f, 0.0f));
  EXPECT_FALSE(dentro->gravedad);
  w.step();
  EXPECT_TRUE(dentro->gravedad);
  w.step();
  EXPECT_TRUE(dentro->rb->useGravity());
}

TEST_F(PowerUpsTest, PlayerWalkingIntoAGemKnocksItDown) {
  TestWorld w(kPaso);
  Nivel n = nivel(w);
  Gemas* g = gema(w.engine(), Vec3(0.0f, 0.8f, 1.0f));
  n.j->joy->setTestInput(0.0f, 1.0f);
  for (int i = 0; i < kPorSegundo && !g->gravedad; ++i) w.step();
  EXPECT_TRUE(g->gravedad);
}

TEST_F(PowerUpsTest, MagnetAndTornadoPullAGemAlikeWhateverItsMass) {
  TestWorld w(kPaso);
  nivel(w, Vec3(40.0f, 0.0f, 40.0f));
  Jugador::atraccion = 50.0f;
  struct Caso {
    const char* tag;
    Vec3 centro, pos;
    Vec3 dv;  // in one step, gravity aside
  };
  const float d = 0.02f;
  const Caso casos[] = {
      {"Iman", {0, 5, 0}, {1.5f, 5, 2}, Vec3(-0.6f, 0, -0.8f) * 50.0f * d},
      {"Tornado", {20, 5, 0}, {20, 5, 2}, Vec3(0, 11.5f * d, -5.0f * d)},
  };
  std::vector<std::pair<const Caso*, Gemas*>> todas;
  for (const Caso& c : casos) {
    w.build([&](rp::Engine& e) {
      support::volumen(e, c.tag, c.centro, Vec3(8.0f));
    });
    for (float masa : {0.3f, 3.0f}) {
      Gemas* g = gema(w.engine(), c.pos);
      g->rb->setMass(masa);
      g->rb->setDrag(0.0f);
      todas.push_back({&c, g});
    }
  }
  rp::PhysicsSystem::get().setLayerCollision(6, 6, false);
  // The step that finds a gem in the volume adds the pull, which acts in the next step, together
  // with the gravity that the frame between has switched on.
  w.step(2);
  for (auto& [c, g] : todas) {
    SCOPED_TRACE(c->tag);
    expectNear(g->rb->velocity(), c->dv + Vec3(0.0f, -9.81f * d, 0.0f), 1e-4f);
  }
}

TEST_F(PowerUpsTest, GemDroppedIntoTheWaterCountsOnceAndTheCounterPops) {
  TestWorld w(kPaso);
  Nivel n = nivel(w, Vec3(20.0f, 0.0f, 0.0f));
  Info::inst->gemas = 41;
  w.build([&](rp::Engine& e) {
    support::volumen(e, "Agua", Vec3(0.0f, -1.0f, -40.0f), Vec3(6.0f, 1.8f, 6.0f));
  });
  // It hovers over the water until a push: it falls straight in.
  Gemas* g = gema(w.engine(), Vec3(0.0f, 0.6f, -40.0f));
  rp::Ref<Object> ref(&g->object());
  w.step(10);
  ASSERT_TRUE(ref);
  g->gravedad = true;
  Vec3 donde;
  for (int i = 0; i < kPorSegundo && ref; ++i) {
    donde = g->object().position();
    w.step();
  }
  EXPECT_FALSE(ref);
  EXPECT_EQ(Info::inst->gemas, 42);
  EXPECT_EQ(rp::Store::get().getInt("gemas"), 42);
  EXPECT_EQ(n.hud->textGemas->text(), "42");
  rp::Animator* anim = n.hud->anim.get();
  EXPECT_TRUE(anim->getBool("salir"));
  std::vector<rp::PlayRecord> s = support::plays(25);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].volume, 0.6f);
  EXPECT_EQ(s[0].spatialBlend, 1.0f);
  EXPECT_EQ(s[0].maxDistance, 12.0f);
  std::vector<Object*> fx = support::activas(n.pool, FxGemCollected);
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_LT(rp::distance(fx[0]->position(), s[0].position), 1e-5f);
  EXPECT_LT(rp::distance(fx[0]->position(), donde), 0.3f);
  // The gem icon swells and settles; the pop lowers "salir" again at its end, ready for the next gem.
  Object* icono = w.engine().find("HUD/Cabecera/Gemas/Icono");
  ASSERT_NE(icono, nullptr);
  w.step(10);
  EXPECT_GT(icono->localScale().x, 1.2f);
  w.step(kPorSegundo);
  EXPECT_FALSE(anim->getBool("salir"));
  EXPECT_EQ(icono->localScale().x, 1.0f);
  EXPECT_EQ(Info::inst->gemas, 42);
}

}  // namespace
