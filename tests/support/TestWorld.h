#pragma once
// Headless world for tests: a fresh engine with the platform systems, fixed frames, seeded random.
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

 private:
  std::unique_ptr<rp::Engine> engine_;
};
