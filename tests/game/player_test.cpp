// The player controller: its factors, start point, steering, turning and tool mount.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;
using namespace support;

namespace {

// Drives the player controller through the stick's test input in a fresh TestWorld per case, then
// reads back the body's velocity, the object's rotation and the animator's speed. The scene helper
// builds the player and stick together, and the first step moves the player to the start point, so
// tests that compare later states usually spend that step first.
class Player : public GameTest {};

TEST_F(Player, PlayerRegistersSetsItsFactorsAndWearsTheSelectedCharacter) {
  // 0, 3 and 7 lie in the 0 to 7 range that has models; 99 and -1 fall outside it on either side
  // and must leave "personaje/0" on the skin.
  for (int id : {0, 3, 7, 99, -1}) {
    SCOPED_TRACE(id);
    TestWorld w;
    // Set before the scene is built: no step runs before the mesh is checked, so a later change
    // would come too late.
    MenuPersonajes::idPers = id;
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

TEST_F(Player, PlayerStartsAtTheLevelsStartPointAsPlaced) {
  TestWorld w;
  Escena s = jugador(w, Vec3(4.5f, 0.0f, 7.25f));
  // Moved off the start point on purpose, so the step has to bring it back, height included (2
  // becomes 0), while the rotation set by hand must survive.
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

TEST_F(Player, VelocityFollowsTheStickSpeedFactorAndControlSense) {
  struct Caso {
    float h, v, velocidad;
    int orden;
  };
  // Traced for the last case, with k the player's velMov: x is 0.5 * k * 1.4 * 0.02 * -1 =
  // -0.014k, and the walk plays at 0.707 * 1.4, about 0.99. The reversed sense flips the velocity
  // but not the playback speed.
  const Caso casos[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {-0.6f, 0.8f, 1, 1}, {0.3f, -0.4f, 1.4f, 1},
                        {1, 0, 1, -1}, {0.5f, 0.5f, 1.4f, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v << " x" << c.velocidad << " sense " << c.orden);
    TestWorld w(0.02);
    Escena s = jugador(w);
    w.step();
    s.j->velocidad = c.velocidad;
    s.j->orden = c.orden;
    // A vertical speed the stick never produces: it must come through exactly, so the controller
    // may replace only x and z.
    s.j->rb->setVelocity(Vec3(0.0f, 3.0f, 0.0f));
    s.stick->setTestInput(c.h, c.v);
    w.step();
    float k = s.j->velMov;
    Vec3 vel = s.j->rb->velocity();
    // Compared bit for bit, so the order of the factors matters: regrouping a float product can
    // change its last digit.
    EXPECT_EQ(vel.x, c.h * k * c.velocidad * 0.02f * static_cast<float>(c.orden));
    EXPECT_EQ(vel.y, 3.0f);
    EXPECT_EQ(vel.z, c.v * k * c.velocidad * 0.02f * static_cast<float>(c.orden));
    // The walk plays at the stick's length times the speed factor.
    EXPECT_FLOAT_EQ(s.j->anim->speed, std::sqrt(c.h * c.h + c.v * c.v) * c.velocidad);
  }
}

TEST_F(Player, PlayerTurnsTowardItsMotionBySphericalSteps) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  w.step();
  s.stick->setTestInput(1.0f, 0.0f);
  rp::Quat antes = s.j->object().rotation();
  w.step();
  rp::Quat hacia = rp::lookRotation(Vec3(1.0f, 0.0f, 0.0f));
  // One step covers the fraction velRot * 0.02 of the remaining turn, measured from the rotation
  // before that step. Repeating it closes in on the target, hence the looser check after a full
  // second.
  rp::Quat esperado = rp::slerpClamped(antes, hacia, s.j->velRot * 0.02f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), esperado), 0.01f);
  // Rules out a pass by a player that hardly turned.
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
  // At full stick and factor 1 the speed across is also velMov * 0.02, so the velocity points 45
  // degrees up and both forward components come to about 0.707. Setting it once is enough, as the
  // controller keeps the vertical part.
  s.j->rb->setVelocity(Vec3(0.0f, s.j->velMov * 0.02f, 0.0f));  // as fast up as across
  w.runFor(1.5);
  Vec3 f = s.j->object().forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.02f);
  EXPECT_NEAR(f.y, std::sqrt(0.5f), 0.02f);
}

TEST_F(Player, ReleasedStickStopsTheWalkButKeepsHeadingAndPlaybackSpeed) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  w.step();
  s.stick->setTestInput(0.0f, -0.5f);
  w.runFor(0.3);
  rp::Quat giro = s.j->object().rotation();
  // Gives the body a fall speed, so the check after release can tell clearing x and z from zeroing
  // the whole velocity.
  s.j->rb->setVelocity(s.j->rb->velocity() + Vec3(0.0f, -2.0f, 0.0f));
  s.stick->setTestInput(0.0f, 0.0f);
  w.step();
  EXPECT_EQ(s.j->rb->velocity(), Vec3(0.0f, -2.0f, 0.0f));
  // Still 0.5, the length of the last non-zero input (0, -0.5): releasing the stick does not write
  // a playback speed of 0.
  EXPECT_EQ(s.j->anim->speed, 0.5f);
  EXPECT_LT(rp::angleBetween(s.j->object().rotation(), giro), 1e-3f);
}

TEST_F(Player, DisabledPlayerKeepsItsLastVelocity) {
  TestWorld w(0.02);
  Escena s = jugador(w);
  s.stick->setTestInput(1.0f, 0.0f);
  w.runFor(0.2);
  Vec3 v = s.j->rb->velocity();
  // Without real motion here, the equality at the end would hold trivially for a player at rest.
  ASSERT_GT(v.x, 1.0f);
  s.j->setEnabled(false);
  // Points the stick along z, so a controller still running would turn the velocity away from x.
  s.stick->setTestInput(0.0f, 1.0f);
  w.runFor(0.5);
  EXPECT_EQ(s.j->rb->velocity(), v);
}

TEST_F(Player, MountingAToolKeepsEarlierOnesInactiveUnderTheMount) {
  TestWorld w;
  Escena s = jugador(w);
  Object* montura = s.j->padreHerramienta.get();
  // A scaled and turned mount makes a wrong parent transform visible: the tool must take on the
  // turn but not the scale.
  montura->setLocalScale(Vec3(2.0f));
  montura->setLocalEulerAngles(Vec3(0.0f, 20.0f, 0.0f));
  s.j->PonerHerramienta(5);
  Object* primera = s.j->herramienta.get();
  s.j->PonerHerramienta(2);
  Object* segunda = s.j->herramienta.get();
  ASSERT_NE(primera, segunda);
  // The earlier tool is switched off rather than destroyed, so children pile up with each mounting
  // while herramienta refers to the newest.
  ASSERT_EQ(montura->childCount(), 2u);
  EXPECT_EQ(primera->parent(), montura);
  EXPECT_FALSE(primera->activeSelf());
  EXPECT_TRUE(segunda->activeSelf());
  EXPECT_EQ(segunda->localPosition(), Vec3(0.0f));
  EXPECT_LT(rp::angleBetween(segunda->localRotation(), rp::identityQuat()), 1e-3f);
  // The template's own size, whatever the mount's scale.
  Vec3 escala = segunda->lossyScale();
  // Under a mount scaled by 2, a world scale of 1 needs a local scale of 0.5.
  EXPECT_NEAR(escala.x, 1.0f, 1e-5f);
  EXPECT_NEAR(escala.y, 1.0f, 1e-5f);
  EXPECT_NEAR(escala.z, 1.0f, 1e-5f);
}

}  // namespace
