// Brings the level the player is on into the level scene.
#include "SCRIPTS/CargaPartida.h"

#include <string>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

void CargaPartida::onCreate() {
  rp::Engine& engine = rp::Engine::get();
  std::string name = "ESCENARIOS/" + std::to_string(Info::nivel);
  rp::Object* plantilla = rp::Resources::load(name);
  if (!plantilla) {
    rp::log("level " + name + " cannot be played (" + rp::Resources::lastError() + "); back to the menu");
    // Without a level the HUD would declare an empty level won and store it: keep it and the
    // level state of this scene from ever running their steps.
    if (Interfaz* hud = Interfaz::inst.get(); hud && !hud->object().survivesSceneLoad()) hud->setEnabled(false);
    if (Escenario* e = Escenario::inst.get(); e && !e->object().survivesSceneLoad()) e->setEnabled(false);
    engine.setTimeScale(1.0f);
    engine.loadScene(0);
    return;
  }
  engine.instantiate(*plantilla, plantilla->localPosition(), plantilla->localRotation(), nullptr);
}
