/*
 * Runs the reset hooks, builds a headless engine with a fixed frame length and seed, and captures
 * the log for as long as that engine lives. Echo and capture are switched for the whole process,
 * so two worlds should not overlap.
 */
#include "support/TestWorld.h"

#include "platform/Platform.h"

namespace {
std::vector<void (*)()>& resetHooks() {
  // Created on first use, so a hook added by another file's static initialiser always finds a
  // constructed list.
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void TestWorld::addResetHook(void (*fn)()) {
  if (fn) resetHooks().push_back(fn);
}

TestWorld::TestWorld(double frameDuration, uint64_t seed, bool systems) {
  for (auto fn : resetHooks()) fn();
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
  // The engine goes first, so that whatever its teardown logs comes before capture ends and echo
  // returns.
  engine_.reset();
  rp::Log::stopCapture();
  rp::Log::setEcho(true);
}

void TestWorld::runFor(double seconds) {
  // The small slack absorbs rounding in the summed frame times. Without it, a clock a hair short
  // of the end would cost one extra frame.
  double end = engine_->time() + seconds - 1e-9;
  while (engine_->time() < end) engine_->frame();
}

bool TestWorld::logged(const std::string& needle) const {
  for (auto& l : rp::Log::captured())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

int TestWorld::countLogged(const std::string& needle) const {
  int n = 0;
  for (auto& l : rp::Log::captured()) n += l.find(needle) != std::string::npos ? 1 : 0;
  return n;
}
