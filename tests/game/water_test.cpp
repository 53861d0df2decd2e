// The water: its surface height and the current each level sets.
#include <gtest/gtest.h>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Info.h"
#include "platform/core/Random.h"
#include "platform/render/RenderComponents.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

using rp::Object;
using rp::Vec3;
using namespace support;

namespace {

class Water : public GameTest {};

Agua* agua(rp::Engine& e) {
  Agua* a = nullptr;
  e.build([&](rp::Engine& en) { a = en.create("Agua")->addComponent<Agua>(); });
  return a;
}

TEST_F(Water, WaterSetsItsCurrentByTheLastDigitAndItsHeight) {
  struct Caso {
    int nivel;
    Vec3 corriente;
  };
  // Only the last digit counts: 12 flows like 2 and 63 like 3, toward -z, while 39 and 64 flow
  // toward +x like 9 and 4.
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
    // Takes the first number after the seed, then seeds again before the frame runs. If the water
    // drew even once in that step, the later draw would give the second number of the sequence
    // instead.
    int siguiente = rp::Random::range(0, 1000000);
    rp::Random::seed(77);
    w.step();
    EXPECT_EQ(Agua::corriente, c.corriente);
    EXPECT_EQ(Agua::nivel, -0.6f);
    EXPECT_EQ(rp::Random::range(0, 1000000), siguiente);
  }
}

TEST_F(Water, WaterDrawsItsFlowEitherWayOnDigitsSixSevenAndEight) {
  for (int nivel : {6, 7, 8, 18}) {
    SCOPED_TRACE(nivel);
    TestWorld w;
    Info::nivel = nivel;
    std::set<float> signos;
    // The direction is random, so many fresh components are tried; at even odds, 40 draws all
    // going one way is about one chance in 2^39.
    for (int vez = 0; vez < 40; ++vez) {
      agua(w.engine());
      w.step();
      Vec3 c = Agua::corriente;
      // Digit 7 flows along x, 6 and 8 along z. The set collects the signed speed on that axis, so
      // two entries mean both -2.5 and 2.5 turned up.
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

}  // namespace
