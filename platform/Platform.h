#pragma once
// Puts the platform's facilities into an engine's frame loop.
namespace rp {
class Engine;
// UI input, physics, navigation, audio, the ad network and (when not windowed) a window-less render system. Windowed runs add
// a render system bound to their window themselves.
void installSystems(Engine& e, bool windowed);
}  // namespace rp
