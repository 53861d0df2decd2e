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
}

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  registerContent();
  registerActorTemplates();
  registerLevelTemplates();
  rp::Engine::registerScene(0, "MenuScene", buildMenuScene);
  rp::Engine::registerScene(1, "PlayScene", buildPlayScene);
}

}  // namespace scenes
