/*
 * Fills an engine's frame loop with the platform's systems. makeEngine turns its arguments into a
 * config and passes the new engine through installSystems, which callers that build their own
 * Engine also use directly.
 */
#include "platform/Platform.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/audio/AudioComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiSystem.h"

namespace rp {

void installSystems(Engine& e, bool windowed) {
  auto* ui = e.addSystem(std::make_unique<UiSystem>());
  e.addSystem(std::make_unique<PhysicsSystem>());
  e.addSystem(std::make_unique<Navigation>());
  e.addSystem(std::make_unique<AudioSystem>());
  auto* ads = e.addSystem(std::make_unique<AdNetwork>());
  // The ad network has to be added first, since the lambda keeps the raw pointer addSystem
  // returned. That pointer must stay valid for as long as the UI can ask.
  ui->setInputBlocker([ads] { return ads->cardShowing(); });
  e.addSystem(std::make_unique<Analytics>());
  // Windowed runs add their own, bound to the window; headless ones still run particles.
  if (!windowed) e.addSystem(std::make_unique<RenderSystem>(e));
}

std::unique_ptr<Engine> makeEngine(bool windowed, bool fixedFrames, uint64_t seed) {
  EngineConfig cfg;
  cfg.headless = !windowed;
  cfg.fixedFrames = fixedFrames;
  cfg.seed = seed;
  auto e = std::make_unique<Engine>(cfg);
  installSystems(*e, windowed);
  return e;
}

}  // namespace rp
