#include "support/TestWorld.h"

#include "platform/Platform.h"

TestWorld::TestWorld(double frameDuration, uint64_t seed, bool systems) {
  rp::EngineConfig cfg;
  cfg.headless = true;
  cfg.frameDuration = frameDuration;
  cfg.seed = seed;
  engine_ = std::make_unique<rp::Engine>(cfg);
  if (systems) rp::installSystems(*engine_, /*windowed=*/false);
  rp::Log::setEcho(false);
  rp::Log::startCapture();
}

TestWorld::~TestWorld() {
  engine_.reset();
  rp::Log::stopCapture();
  rp::Log::setEcho(true);
}

void TestWorld::runFor(double seconds) {
  double end = engine_->time() + seconds - 1e-9;
  while (engine_->time() < end) engine_->frame();
}

bool TestWorld::logged(const std::string& needle) const {
  for (auto& l : rp::Log::captured())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}
