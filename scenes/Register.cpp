#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

namespace scenes {

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  registerActorTemplates();
  registerLevelTemplates();
  rp::Engine::registerScene(0, "MenuScene", buildMenuScene);
  rp::Engine::registerScene(1, "PlayScene", buildPlayScene);
}

}  // namespace scenes
