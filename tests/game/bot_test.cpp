// The level bot plays level 0 headless with real physics, through the stick only, and wins it
// within the level's time limit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/SceneDump.h"
#include "platform/physics/PhysicsWorld.h"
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

// Each physics step moves and times only the bodies that are awake, or that the islands woke or
// handed to the solver asleep. Bullet's own passes over every body must give the same level,
// bit for bit. Level 63 has a tool wake piles whose other bodies are still asleep.
TEST(Bot, StepsOverTheAwakeBodiesMatchPassesOverEvery) {
  auto play = [](bool fullPasses) {
    rp::detail::DynamicsWorld::fullPasses = fullPasses;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("riverpush-passes-" + std::to_string(getpid()) + ".json")).string();
    tools::BotOptions o;
    o.frames = 1300;
    o.atEnd = [&](rp::Engine& e) { return rp::writeSceneDump(e, path, nullptr) ? 0 : 1; };
    testing::internal::CaptureStdout();
    const int rc = tools::runBot(63, 1, true, o);
    const std::string line = testing::internal::GetCapturedStdout();
    rp::detail::DynamicsWorld::fullPasses = false;
    EXPECT_EQ(rc, 0) << line;
    std::ifstream in(path);
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    std::remove(path.c_str());
    // Where everything is and how it moves; services that start in the background (analytics)
    // may differ in when they are ready.
    nlohmann::json field = nlohmann::json::array();
    if (dump.is_object())
      for (const auto& o : dump["objects"]) {
        nlohmann::json r = {o["path"], o["active"], o["position"], o["rotation"]};
        for (const auto& c : o["components"])
          if (c["type"] == "Rigidbody") r.push_back(c["fields"]);
        field.push_back(r);
      }
    return line + field.dump();
  };
  const std::string own = play(false);
  const std::string full = play(true);
  ASSERT_GT(own.size(), 10000u);
  EXPECT_TRUE(own == full) << "the two runs part";
}
