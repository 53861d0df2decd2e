// Hands the game's content to the engine, and registers both scenes and every template, kind by kind.
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "scenes/SoundClips.h"
#include "scenes/Sprites.h"

namespace scenes {

void registerContent() {
  static bool done = false;
  if (done) return;
  done = true;
  rp::setDataFolderName("riverpush");
  rp::Resources::setFolderMarker("ESCENARIOS");
  registerSoundClips();
  registerSprites();
  registerWheelSprites();
}

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  registerContent();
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
