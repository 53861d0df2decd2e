// Hands the game's content to the engine before any game test runs, as the game does at start-up.
#include "scenes/Scenes.h"

namespace {
const bool g_contentRegistered = [] {
  scenes::registerContent();
  return true;
}();
}  // namespace
