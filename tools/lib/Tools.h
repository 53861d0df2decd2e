#pragma once
// Inspection and bot entry points used by the riverpush command line.
#include <cstdint>
#include <string>

namespace tools {
// Prints one JSON document of level `level` as built (no frames run). Returns an exit code.
int dumpLevel(int level, uint64_t seed);
struct BotOptions {
  // Head for the power-up boxes first, print a JSON line for each one taken (its outcome) and,
  // when `dumpScene` is set, write the scene to dumpScene-<k>.json after the k-th.
  bool powerUps = false;
  std::string dumpScene;
};
// Plays the level through the joystick only until it ends, then prints one JSON line. Returns an exit code.
int runBot(int level, uint64_t seed, bool headless, const BotOptions& options = {});
}  // namespace tools
