// Every test world starts from the game's launch values: each construction first puts every
// class-wide field of the game's classes back to its start-up value.
#include "SCRIPTS/Statics.h"
#include "support/TestWorld.h"

namespace {
const bool g_resetRegistered = [] {
  TestWorld::addResetHook(resetAllStatics);
  return true;
}();
}  // namespace
