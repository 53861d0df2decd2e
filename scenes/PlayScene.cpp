#include "platform/core/Engine.h"
#include "platform/render/RenderComponents.h"
#include "scenes/Scenes.h"

namespace scenes {

void buildCamera(rp::Engine& e) {
  rp::Object* cam = e.create("Main Camera");
  cam->addComponent<rp::Camera>();
  // Framed over the field by the level's camera rig once the field is known.
  cam->setPosition({16.0f, 30.0f, -8.0f});
  cam->setEulerAngles({55.0f, 0.0f, 0.0f});
  rp::Object* sun = e.create("Sun");
  sun->addComponent<rp::Light>();
  sun->setEulerAngles({50.0f, -30.0f, 0.0f});
}

// Scene-data order matters: the HUD and the level state register before the level content arrives,
// and the loader comes last because it builds the level inside its creation step.
void buildPlayScene(rp::Engine& e) {
  buildCamera(e);
  rp::Object* canvas = buildHud(e);
  buildLevelState(e);
  buildSound(e, 1);
  buildPlayActors(e);
  buildWheel(e, canvas);
  buildLevelLoader(e);
}

}  // namespace scenes
