#pragma once
// Puts the platform's facilities into an engine's frame loop.
#include <cstdint>
#include <memory>

namespace rp {
class Engine;
// UI input, physics, navigation, audio, the ad network, analytics and (when not windowed) a window-less render system. Windowed runs add
// a render system bound to their window themselves.
void installSystems(Engine& e, bool windowed);
// An engine as the game runs it, with its systems: seeded, on exact fixed frames unless told to
// follow the real clock (windowed play).
std::unique_ptr<Engine> makeEngine(bool windowed, bool fixedFrames, uint64_t seed);
}  // namespace rp
