// Scene data of the level scene: its camera and sun, and the order its pieces are built in.
#include "SCRIPTS/Escenario.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderComponents.h"
#include "scenes/EarRig.h"
#include "scenes/FieldCamera.h"
#include "scenes/Scenes.h"

namespace scenes {

void buildCamera(rp::Engine& e) {
  rp::Object* cam = e.create("Main Camera");
  cam->addComponent<rp::Camera>();
  cam->addComponent<FieldCamera>();
  cam->setPosition({16.0f, 30.0f, -8.0f});
  cam->setEulerAngles({56.0f, 0.0f, 0.0f});
  rp::Object* sun = e.create("Sun");
  sun->addComponent<rp::Light>();
  sun->setEulerAngles({50.0f, -30.0f, 0.0f});
}

void buildLevelState(rp::Engine& e) { e.create("Escenario")->addComponent<Escenario>(); }

void buildPlayActors(rp::Engine& e) {
  buildEffectPool(e);
  buildPlayer(e);
}

// Scene-data order matters: the HUD and the level state register before the level content arrives,
// and the loader comes last because it builds the level inside its creation step.
void buildPlayScene(rp::Engine& e) {
  buildCamera(e);
  rp::Object* canvas = buildHud(e);
  buildLevelState(e);
  buildSound(e, 1);
  buildPlayActors(e);
  if (rp::Object* player = e.find("Jugador")) {
    rp::Object* camera = e.find("Main Camera");
    if (auto* rig = camera->getComponent<FieldCamera>()) rig->target = player;
    // The listener goes with the player: splashes happen at the tool, within reach of the player,
    // while the camera hangs too high above the field to hear them.
    if (rp::Object* ears = e.find("Oyente")) {
      auto* rig = ears->addComponent<EarRig>();
      rig->target = player;
      rig->view = camera;
    }
  }
  buildWheel(e, canvas);
  buildLevelLoader(e);
}

}  // namespace scenes
