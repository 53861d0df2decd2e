#pragma once
// Puts the platform's facilities into an engine's frame loop.
namespace rp {
class Engine;
// Physics, audio, navigation and UI input always; drawing only when windowed.
void installSystems(Engine& e, bool windowed);
}  // namespace rp
