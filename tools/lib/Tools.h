#pragma once
// Inspection and bot entry points used by the riverpush command line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rp {
class Engine;
}

namespace tools {
// Prints one JSON document of level `level` as built (no frames run). Returns an exit code.
int dumpLevel(int level, uint64_t seed);
struct BotOptions {
  // Head for the power-up boxes first, print a JSON line for each one taken (its outcome) and,
  // when `dumpScene` is set, write the scene to dumpScene-<k>.json after the k-th.
  bool powerUps = false;
  std::string dumpScene;
  std::optional<int> frames;  // stop after this many frames even if the level goes on
  bool profile = false;       // time the frame steps
  // Called with the engine where the bot stopped (profile print, scene dump); its result is the
  // exit code when not 0.
  std::function<int(rp::Engine&)> atEnd;
};
// Plays the level through the joystick only until it ends (or the frames run out), then prints
// one JSON line. Returns an exit code.
int runBot(int level, uint64_t seed, bool headless, const BotOptions& options = {});
}  // namespace tools
