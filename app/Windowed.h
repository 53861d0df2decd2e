#pragma once
#include <cstdint>

#include "app/App.h"

namespace app {
// The game in a window (or, with --screenshot, a few frames rendered to a PNG).
int runWindowed(const Options& o, uint64_t seed);
}  // namespace app
