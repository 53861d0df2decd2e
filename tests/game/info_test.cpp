/*
 * Checks that Info fills its fields from the Store while it is being built, and that MasGemas
 * writes gem changes straight back. Tests that need earlier data therefore put it in the Store
 * before calling makeInfo. Expectations then compare three places: the instance's fields, the
 * class-wide ones such as nivel, and the stored keys.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SCRIPTS/Info.h"
#include "platform/store/Store.h"
#include "support/TestWorld.h"

using rp::Store;

namespace {

class InfoTest : public ::testing::Test {
 protected:
  // An empty store for each test, so that a "primero" left by one does not make the next look like
  // a later run.
  void SetUp() override { Store::useInMemory(); }
  static Info* makeInfo(TestWorld& w) {
    Info* info = nullptr;
    w.build([&](rp::Engine& e) { info = e.create("Info")->addComponent<Info>(); });
    return info;
  }
};

TEST_F(InfoTest, FirstRunStoresTheDefaultsAndReadsBack) {
  TestWorld w;
  Info* info = makeInfo(w);
  Store& s = Store::get();
  EXPECT_EQ(s.getInt("efectos"), 1);
  EXPECT_EQ(s.getInt("musica"), 1);
  EXPECT_EQ(s.getInt("Personaje0"), 2);
  EXPECT_EQ(s.getInt("primero"), 1);
  EXPECT_EQ(Info::inst.get(), info);
  EXPECT_EQ(Info::nivel, 0);
  EXPECT_EQ(info->gemas, 0);
  EXPECT_EQ(info->musica, 1);
  EXPECT_EQ(info->efectos, 1);
  EXPECT_EQ(info->complete, 0);
  EXPECT_EQ(Info::powerUp, 0);
  EXPECT_EQ(Info::maxLvl, 70);
  EXPECT_TRUE(info->object().survivesSceneLoad());
}

TEST_F(InfoTest, AStoreThatHasRunBeforeKeepsItsValuesAndAMissingKeyReadsZero) {
  // With "primero" already 1 the defaults are skipped, so the absent "musica" reads 0 instead of
  // the first run's 1.
  Store::get().setInt("primero", 1);
  Store::get().setInt("nivel", 12);
  Store::get().setInt("gemas", 40);
  TestWorld w;
  Info* info = makeInfo(w);
  EXPECT_EQ(info->musica, 0) << "no \"musica\" stored: off";
  EXPECT_EQ(Store::get().getInt("musica"), 0) << "the defaults are not written again";
  EXPECT_EQ(Info::nivel, 12);
  EXPECT_EQ(info->gemas, 40);
}

TEST_F(InfoTest, ASecondInfoGoesAtTheEndOfTheFrameAndTheKeptOneIsNotReadAgain) {
  TestWorld w;
  Info* first = makeInfo(w);
  Store::get().setInt("gemas", 99);  // behind the game's back
  Store::get().setInt("nivel", 5);
  // A Ref, not a raw pointer: it turns false once the object is destroyed, so it can still be
  // tested after the step.
  rp::Ref<rp::Object> second;
  w.build([&](rp::Engine& e) { second = e.create("Info2"); second->addComponent<Info>(); });
  EXPECT_TRUE(second);
  w.step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Info::inst.get(), first);
  EXPECT_EQ(first->gemas, 0);
  EXPECT_EQ(Info::nivel, 5) << "class-wide fields are read again";
}

TEST_F(InfoTest, MasGemasStoresEveryChangeAtOnceAndDoesNotRefuseNegatives) {
  TestWorld w;
  Info* info = makeInfo(w);
  info->MasGemas(3);
  EXPECT_EQ(Store::get().getInt("gemas"), 3);
  info->MasGemas(-5);
  EXPECT_EQ(info->gemas, -2);
  EXPECT_EQ(Store::get().getInt("gemas"), -2);
}

// A stored level that is not a level is played as the nearest one there is, said in one log line,
// and left in the store until a victory writes a new one.
TEST_F(InfoTest, AStoredLevelOutOfRangeIsPlayedAsTheNearestLevel) {
  struct Case {
    int stored, played;
  };
  for (Case c : {Case{69, 69}, Case{70, 69}, Case{75, 69}, Case{INT_MAX, 69}, Case{-1, 0}, Case{INT_MIN, 0}}) {
    // SetUp runs once per test, not per case, so each case needs its own empty store.
    Store::useInMemory();
    Store::get().setInt("primero", 1);
    Store::get().setInt("nivel", c.stored);
    TestWorld w;
    makeInfo(w);
    std::vector<std::string> lines = w.log();
    EXPECT_EQ(Info::nivel, c.played) << "stored " << c.stored;
    EXPECT_EQ(Store::get().getInt("nivel"), c.stored);
    EXPECT_EQ(lines.size(), c.stored == c.played ? 0u : 1u) << "stored " << c.stored;
  }
}

TEST_F(InfoTest, MasGemasHoldsTheCountAtTheBoundsOfItsType) {
  TestWorld w;
  Info* info = makeInfo(w);
  info->MasGemas(INT_MAX - 1);
  info->MasGemas(5);
  EXPECT_EQ(info->gemas, INT_MAX);
  EXPECT_EQ(Store::get().getInt("gemas"), INT_MAX);
  // The excess is dropped, not remembered: one less than the bound is INT_MAX - 1.
  info->MasGemas(-1);
  EXPECT_EQ(info->gemas, INT_MAX - 1);
  // The first call lands in range, INT_MAX - 1 + INT_MIN = -2; only the second would pass the
  // lower bound and is held there.
  info->MasGemas(INT_MIN);
  info->MasGemas(INT_MIN);
  EXPECT_EQ(info->gemas, INT_MIN);
  EXPECT_EQ(Store::get().getInt("gemas"), INT_MIN);
}

}  // namespace
