// Advert pacing, retries and the ad-network stand-in, run headless on fixed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/UiBatch.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"

namespace {

const char* kInter = "Interstitial_Android";
const char* kRewarded = "Rewarded_Android";

// A frame of 0.1 s keeps the four-minute waits quick; the waits are in whole tenths.
constexpr double kFrame = 0.1;

struct AdsWorld {
  TestWorld w{kFrame};
  rp::AdNetwork* net = nullptr;

  AdsWorld() {
    rp::Engine::registerScene(0, "MenuScene", [](rp::Engine& e) { scenes::buildAds(e); });
    rp::Engine::registerScene(1, "PlayScene", [](rp::Engine& e) { e.create("Nivel"); });
    net = w.engine().system<rp::AdNetwork>();
    net->setTiming({0.3, 0.5, 3.0});
  }
  // Builds the menu and runs its first frame (initialise request, pacing started).
  Ads& start() {
    w.engine().loadSceneNow(0);
    w.step(1);
    return *Ads::inst;
  }
  double now() { return w.engine().time(); }
  // Runs until `t` of scaled time (whole frames).
  void runUntil(double t) { w.runFor(t - now()); }
  int count(const std::string& r) const { return net->requestCount(r); }
  int loads(const char* p) const { return count(std::string("load ") + p); }
  int shows(const char* p) const { return count(std::string("show ") + p); }
  int inits() const {
    int n = 0;
    for (auto& r : net->requests()) n += r.rfind("initialize ", 0) == 0;
    return n;
  }
};

TEST(Ads, FirstWaitIgnoresRequestsThenEachDueFlagGivesOneShow) {
  AdsWorld a;
  Ads& ads = a.start();
  const double t0 = a.now();
  EXPECT_EQ(ads.pacingState(), "first wait");
  EXPECT_NEAR(ads.dueAt(), t0 + 240.0, 1e-9);
  EXPECT_EQ(a.net->requests().front(), "initialize " + ads.gameID);
  EXPECT_FALSE(a.net->testMode());

  // Initialised, then both placements loaded, rewarded first.
  a.w.runFor(1.0);
  ASSERT_GE(a.net->requests().size(), 3u);
  EXPECT_EQ(a.net->requests()[1], std::string("load ") + kRewarded);
  EXPECT_EQ(a.net->requests()[2], std::string("load ") + kInter);
  EXPECT_TRUE(a.net->loaded(kInter));

  // Within the first 240 s a request does nothing and starts no wait.
  a.runUntil(t0 + 239.8);
  ads.MostrarIntersticial();
  EXPECT_EQ(a.shows(kInter), 0);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_NEAR(ads.dueAt(), t0 + 240.0, 1e-9);

  a.runUntil(t0 + 240.05);
  EXPECT_TRUE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "due");

  // Two requests in the same frame: the first shows, the second does nothing.
  ads.MostrarIntersticial();
  ads.MostrarIntersticial();
  const double shown = a.now();
  EXPECT_EQ(a.shows(kInter), 1);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "cooling");
  EXPECT_NEAR(ads.dueAt(), shown + 120.0, 1e-9);

  // The show starts and the interstitial is loaded again.
  a.w.step(1);
  EXPECT_EQ(a.loads(kInter), 2);
  EXPECT_EQ(a.loads(kRewarded), 1);

  // Seconds later, still cooling: ignored. The flag stays up once the 120 s are over.
  a.runUntil(shown + 60.0);
  ads.MostrarIntersticial();
  EXPECT_EQ(a.shows(kInter), 1);
  a.runUntil(shown + 119.8);
  EXPECT_FALSE(Ads::adsInter);
  a.runUntil(shown + 400.0);
  EXPECT_TRUE(Ads::adsInter);
  ads.MostrarIntersticial();
  EXPECT_EQ(a.shows(kInter), 2);
}

TEST(Ads, PauseHoldsThePacingWaitAndTheRetryWaits) {
  AdsWorld a;
  a.net->setFailInitialize(true);
  Ads& ads = a.start();
  const double t0 = a.now();
  a.w.runFor(1.0);
  EXPECT_EQ(a.inits(), 1);

  rp::Engine::get().setTimeScale(0.0f);
  a.w.step(3000);  // 300 s of real time, no scaled time
  EXPECT_EQ(a.inits(), 1);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "first wait");
  rp::Engine::get().setTimeScale(1.0f);

  // The retry comes 15 s of scaled time after the failure, the flag 240 s after start-up.
  a.runUntil(t0 + 15.2);
  EXPECT_EQ(a.inits(), 1);
  a.runUntil(t0 + 15.4);
  EXPECT_EQ(a.inits(), 2);
  a.runUntil(t0 + 239.9);
  EXPECT_FALSE(Ads::adsInter);
  a.runUntil(t0 + 240.05);
  EXPECT_TRUE(Ads::adsInter);
}

TEST(Ads, FailedInitialisationIsRetriedQuietlyUntilItWorks) {
  AdsWorld a;
  a.net->setFailInitialize(true);
  a.start();
  const double t0 = a.now();
  // Request at t0, failure 0.3 s later, retry 15 s after that: one request per 15.3 s.
  a.runUntil(t0 + 46.0);
  EXPECT_EQ(a.inits(), 4);
  EXPECT_TRUE(a.w.log().empty());
  EXPECT_FALSE(a.net->initialized());

  a.net->setFailInitialize(false);
  a.runUntil(t0 + 62.0);
  EXPECT_EQ(a.inits(), 5);
  EXPECT_TRUE(a.net->initialized());
  EXPECT_EQ(a.loads(kRewarded), 1);
  EXPECT_EQ(a.loads(kInter), 1);
}

TEST(Ads, RequestBeforeTheNetworkIsUpStillShowsCoolsAndLogsTheFailure) {
  AdsWorld a;
  a.net->setFailInitialize(true);
  Ads& ads = a.start();
  const double t0 = a.now();
  a.runUntil(t0 + 240.05);
  ASSERT_TRUE(Ads::adsInter);
  ads.MostrarIntersticial();
  EXPECT_EQ(a.shows(kInter), 1);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "cooling");
  a.w.step(1);
  auto log = a.w.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Ads: show failed: the network is not initialised");
  // The failure does not rewind the pacing.
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "cooling");
}

TEST(Ads, FailedLoadOfTheInterstitialAloneReloadsBoth) {
  AdsWorld a;
  a.net->setFailLoad(kInter, true);
  a.start();
  const double t0 = a.now();
  // Loads at t0 + 0.3, the interstitial fails at t0 + 0.8, both reload at t0 + 10.8.
  a.runUntil(t0 + 10.7);
  EXPECT_EQ(a.loads(kRewarded), 1);
  EXPECT_EQ(a.loads(kInter), 1);
  a.runUntil(t0 + 10.9);
  EXPECT_EQ(a.loads(kRewarded), 2);
  EXPECT_EQ(a.loads(kInter), 2);
  EXPECT_TRUE(a.w.log().empty());

  a.net->setFailLoad(kInter, false);
  a.runUntil(t0 + 12.0);
  EXPECT_TRUE(a.net->loaded(kInter));
  a.runUntil(t0 + 60.0);
  EXPECT_EQ(a.loads(kInter), 2);
}

TEST(Ads, ReloadsStayOneAtATimeWhenEveryLoadFails) {
  AdsWorld a;
  a.net->setFailLoad(true);
  a.start();
  const double t0 = a.now();
  // Round k loads both at t0 + 0.3 + 10.5 k; each round's two failures share one reload.
  a.runUntil(t0 + 100.0);
  EXPECT_EQ(a.loads(kRewarded), 10);
  EXPECT_EQ(a.loads(kInter), 10);
  EXPECT_LE(a.net->pendingCallbacks(), 2u);
}

TEST(Ads, RewardedShowLeavesThePacingAndReloadsItself) {
  AdsWorld a;
  Ads& ads = a.start();
  const double due = ads.dueAt();
  a.w.runFor(1.0);
  ads.MostrarRewarded();
  EXPECT_EQ(a.shows(kRewarded), 1);
  a.w.step(1);
  EXPECT_EQ(a.loads(kRewarded), 2);
  EXPECT_EQ(a.loads(kInter), 1);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_EQ(ads.pacingState(), "first wait");
  EXPECT_EQ(ads.dueAt(), due);
}

TEST(Ads, ReloadedMenuDropsItsNewAdsAndThePacingGoesOn) {
  AdsWorld a;
  Ads& ads = a.start();
  Ads* kept = &ads;
  const double t0 = a.now();
  a.runUntil(t0 + 60.0);
  a.w.engine().loadScene(1);
  a.runUntil(t0 + 100.0);
  a.w.engine().loadScene(0);
  a.w.step(1);
  // The duplicate goes at the end of its first frame.
  EXPECT_EQ(Ads::inst.get(), kept);
  int live = 0;
  for (rp::Object* o : a.w.engine().objects()) live += o->getComponent<Ads>() != nullptr;
  EXPECT_EQ(live, 1);
  EXPECT_EQ(a.inits(), 1);
  EXPECT_NEAR(kept->dueAt(), t0 + 240.0, 1e-9);
  a.runUntil(t0 + 240.05);
  EXPECT_TRUE(Ads::adsInter);
}

TEST(Ads, CardCoversTheGameAndClosesOnRealTimeWithoutTouchingTheTimeScale) {
  AdsWorld a;
  Ads& ads = a.start();
  const double t0 = a.now();
  a.runUntil(t0 + 240.05);
  ads.MostrarIntersticial();
  EXPECT_TRUE(a.net->cardShowing());
  EXPECT_EQ(a.net->cardPlacement(), kInter);
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 1.0f);
  {
    // Drawn over everything: its first quad covers the whole screen.
    rp::UiBatch b;
    a.net->buildCard(b, 540, 960);
    ASSERT_GT(b.quadCount(), 3u);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = 0; i < 6; ++i) {
      minX = std::min(minX, b.vertices()[i].x), maxX = std::max(maxX, b.vertices()[i].x);
      minY = std::min(minY, b.vertices()[i].y), maxY = std::max(maxY, b.vertices()[i].y);
    }
    EXPECT_FLOAT_EQ(minX, 0.0f);
    EXPECT_FLOAT_EQ(minY, 0.0f);
    EXPECT_FLOAT_EQ(maxX, 540.0f);
    EXPECT_FLOAT_EQ(maxY, 960.0f);
  }

  a.net->clickCard();
  a.w.step(1);
  EXPECT_TRUE(a.w.logged("Ads: show clicked"));

  // Paused, the card still closes after its seconds of real time, and the pause stays.
  rp::Engine::get().setTimeScale(0.0f);
  a.w.step(25);
  EXPECT_TRUE(a.net->cardShowing());
  a.w.step(10);
  EXPECT_FALSE(a.net->cardShowing());
  rp::UiBatch after;
  a.net->buildCard(after, 540, 960);
  EXPECT_EQ(after.quadCount(), 0u);
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 0.0f);
  EXPECT_EQ(a.w.log().size(), 1u);
}

TEST(Ads, GameIdentifierComesFromTheSetting) {
  {
    AdsWorld a;
    Ads& ads = a.start();
    EXPECT_EQ(ads.gameID, rp::adGameIdSetting());
    EXPECT_EQ(ads.gameID.size(), 7u);
    a.w.runFor(1.0);
    EXPECT_TRUE(a.net->initialized());
  }
  setenv("RIVERPUSH_AD_GAME_ID", "12ab", 1);
  {
    AdsWorld a;
    Ads& ads = a.start();
    EXPECT_EQ(ads.gameID, "12ab");
    a.w.runFor(1.0);
    // Not seven digits: the network refuses it and the game retries quietly.
    EXPECT_FALSE(a.net->initialized());
    EXPECT_TRUE(a.w.log().empty());
  }
  unsetenv("RIVERPUSH_AD_GAME_ID");
}

}  // namespace

// A full-screen advert holds the level under it, as a phone does: the countdown, the physics and
// every routine stand still while the card shows, and go on from where they were once it closes.
TEST(Ads, TheLevelStandsStillUnderTheCard) {
  rp::Store::useInMemory();
  scenes::registerAll();
  rp::Engine::registerScene(1, "PlayScene", scenes::buildPlayScene);
  TestWorld w;
  rp::AdNetwork& net = *w.engine().system<rp::AdNetwork>();
  support::nivelDesdeMenu(w, 0);
  // The player walks right all along; the countdown runs.
  Jugador::inst->joy->setTestInput(1.0f, 0.0f);
  w.runFor(2.5);
  ASSERT_TRUE(net.initialized());
  ASSERT_TRUE(net.loaded(kInter));

  auto snapshot = [&] {
    std::vector<rp::Vec3> at;
    for (rp::Object* o : w.engine().objects())
      if (o->getComponent<rp::Rigidbody>()) at.push_back(o->position());
    return at;
  };
  Ads::adsInter = true;
  Ads::inst->MostrarIntersticial();
  ASSERT_TRUE(net.cardShowing());
  const int seconds = Interfaz::inst->segundos;
  const std::vector<rp::Vec3> before = snapshot();
  const double time = w.engine().time();
  const int64_t frames = w.engine().frameCount();
  int held = 0;
  while (net.cardShowing() && held < 10000) {
    w.step();
    ++held;
  }
  EXPECT_GT(held, 200) << "the card shows for its seconds of real time";
  EXPECT_EQ(Interfaz::inst->segundos, seconds);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(w.engine().time(), time);
  EXPECT_EQ(w.engine().frameCount(), frames);
  EXPECT_TRUE(Ads::inst->pacingState() == "cooling");

  // Then the level goes on.
  w.runFor(1.0);
  EXPECT_EQ(Interfaz::inst->segundos, seconds - 1);
  EXPECT_NE(snapshot(), before);
}
