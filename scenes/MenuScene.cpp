#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Info.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/HudScene.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec4;

namespace scenes {

void buildPersistent(Engine& e) {
  e.create("Info")->addComponent<Info>();
  buildAds(e);
}

void buildMenuScene(Engine& e) {
  buildPersistent(e);
  buildSound(e, 0);

  Object* cam = e.create("Main Camera");
  auto* c = cam->addComponent<rp::Camera>();
  c->clearColor = Vec4(0.36f, 0.70f, 0.96f, 1.0f);
  cam->setPosition({0.0f, 6.0f, -10.0f});
  cam->setEulerAngles({25.0f, 0.0f, 0.0f});
  rp::Object* sun = e.create("Sun");
  sun->addComponent<rp::Light>();
  sun->setEulerAngles({50.0f, -30.0f, 0.0f});

  Object* canvas = e.create("Menu");
  canvas->addComponent<rp::Canvas>();
  ui::texto(ui::nodo(e, "Titulo", canvas, Vec2(0.5f, 0.75f), Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f, 220.0f)),
            "Riverpush", 150.0f, Vec4(1.0f), true, true);
  ui::texto(ui::nodo(e, "Lema", canvas, Vec2(0.5f, 0.75f), Vec2(0.5f), Vec2(0.0f, -150.0f), Vec2(1000.0f, 90.0f)),
            "Push everything into the river!", 52.0f, ui::kHeader, true);
  ui::botonAncho(e, "Jugar", canvas, Vec2(0.0f, -260.0f), ui::kGreen, "play", "Play", [] {
    if (Ads::inst) Ads::inst->MostrarIntersticial();
    Engine::get().loadScene(1);
  });
}

}  // namespace scenes
