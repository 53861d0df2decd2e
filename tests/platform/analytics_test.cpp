// The analytics stand-in: the core initialises off the main thread, requests are recorded and
// appended to the event file, and nothing else happens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/Analytics.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(AnalyticsStandIn, InitialisesInTheBackgroundAndAppendsEveryRequest) {
  const std::string file = testing::TempDir() + "analytics-events.log";
  std::remove(file.c_str());
  rp::Analytics::setEventFile(file);
  {
    rp::Analytics a;
    a.setTiming({0.0});
    a.hold(true);
    rp::AnalyticsInit core = a.initializeCore();
    // Held, the worker cannot finish: the caller is never blocked by it.
    EXPECT_FALSE(core.done());
    a.finishPending();
    EXPECT_TRUE(core.done());
    EXPECT_FALSE(core.failed());
    EXPECT_TRUE(a.startDataCollection());
    EXPECT_TRUE(a.collecting());
  }
  {
    // A later run appends to the same file.
    rp::Analytics a;
    a.setTiming({0.0});
    a.setFailInitialize(true);
    a.setFailStart(true);
    rp::AnalyticsInit core = a.initializeCore();
    a.finishPending();
    EXPECT_TRUE(core.failed());
    EXPECT_FALSE(core.error().empty());
    std::string why;
    EXPECT_FALSE(a.startDataCollection(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(a.requests(), (std::vector<std::string>{"initialize", "startDataCollection"}));
  }
  rp::Analytics::setEventFile("");
  EXPECT_EQ(readAll(file), "initialize\nstartDataCollection\ninitialize\nstartDataCollection\n");
}

}  // namespace
