#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool bot = false;
  bool powerUps = false;
  bool profile = false;
  std::optional<int> frames;
  std::optional<int> level;
  std::optional<int> dumpLevel;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dumpScene;
  std::string screenshot;
  std::string dataDir;
  int width = 540;
  int height = 960;
};

int run(const Options& o);
}  // namespace app

namespace rp {
class Engine;
struct FrameStats;
}

namespace app {
// MenuScene, or (with a level) the objects that outlive scenes and then PlayScene for that level.
void startGame(rp::Engine& e, std::optional<int> level);
// The step times, and what the last frame drew (nothing when no frame was drawn).
void printProfile(const rp::Engine& e, const rp::FrameStats* drawn = nullptr);
// Writes the scene dump to a file, or stdout for "-"; returns an exit code.
int writeSceneDump(rp::Engine& e, const std::string& target);

}  // namespace app
