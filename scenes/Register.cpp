// Registers both scenes and every template, kind by kind.
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

namespace scenes {

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  registerCharacterMeshes();
  registerPlayerTemplate();
  registerToolTemplates();
  registerPushableTemplates();
  registerEffectTemplates();
  registerLevelPieces();
  registerLevelFiles();
  rp::Engine::registerScene(0, "MenuScene", buildMenuScene);
  rp::Engine::registerScene(1, "PlayScene", buildPlayScene);
}

}  // namespace scenes
