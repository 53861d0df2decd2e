// The ad network's mechanism, apart from the game's advert service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "support/TestWorld.h"

namespace {

constexpr double kFrame = 0.1;

TEST(AdNetwork, CallbacksOfAListenerThatWentAwayAreDropped) {
  TestWorld w(kFrame);
  rp::AdNetwork* net = w.engine().system<rp::AdNetwork>();
  // Both outcomes add to the same counter, so the test counts deliveries however the
  // initialisation ends.
  struct Counter : rp::AdInitListener {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void onInitComplete() override { ++*n; }
    void onInitFailed(rp::AdInitError, const std::string&) override { ++*n; }
  };
  int calls = 0;
  auto gone = std::make_unique<Counter>(&calls);
  Counter kept(&calls);
  net->initialize(rp::kDefaultAdGameId, false, gone.get());
  net->initialize(rp::kDefaultAdGameId, false, &kept);
  EXPECT_EQ(calls, 0);  // never inside the call
  // This listener dies with its callback still outstanding. Two were registered, and only kept may
  // report, so the ten frames of runFor bring the count to 1, not 2.
  gone.reset();
  w.runFor(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(net->initialized());
}

}  // namespace
