// The level bot plays level 0 headless with real physics, through the stick only, and wins it
// within the level's time limit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/lib/Tools.h"

TEST(Bot, WinsLevelZeroWithinItsTime) {
  for (uint64_t seed : {1u, 7u}) {
    testing::internal::CaptureStdout();
    int rc = tools::runBot(0, seed, true);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << out;
    nlohmann::json r = nlohmann::json::parse(out);
    EXPECT_EQ(r["level"], 0);
    EXPECT_EQ(r["result"], "victory") << out;
    EXPECT_LE(r["seconds"].get<double>(), 20.0) << out;  // level 0's time limit
    // The goal is 40 percent of what was placed.
    EXPECT_GE(r["counted"].get<double>(), 0.4 * r["placed"].get<double>()) << out;
    EXPECT_GT(r["placed"].get<int>(), 100);
  }
}
