#pragma once
// Headless world for tests: a fresh engine with the platform systems, fixed frames, seeded random.
// Every construction first runs the reset hooks, so that no test sees what an earlier one left in
// class-wide state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

struct TestWorld {
  explicit TestWorld(double frameDuration = 1.0 / 60.0, uint64_t seed = 1, bool systems = true);
  ~TestWorld();

  rp::Engine& engine() { return *engine_; }
  // Runs `b` as scene data: creation steps run after it returns.
  void build(const std::function<void(rp::Engine&)>& b) { engine_->build(b); }
  void step(int frames = 1) { engine_->run(frames); }
  // Runs frames until `seconds` of scaled time have passed.
  void runFor(double seconds);
  std::vector<std::string> log() const { return rp::Log::captured(); }
  bool logged(const std::string& needle) const;
  // How many captured lines hold `needle`.
  int countLogged(const std::string& needle) const;

  // Runs `fn` at the start of every later construction, in the order added (the game resets its
  // class-wide fields this way). Safe to call from a static initialiser.
  static void addResetHook(void (*fn)());

 private:
  std::unique_ptr<rp::Engine> engine_;
};
