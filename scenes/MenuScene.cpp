// Scene data of the title menu: the diorama under the title, its buttons, and the objects that outlive scene changes.
#include "SCRIPTS/Ads.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec3;
using rp::Vec4;
using scenes::hijo;
using scenes::malla;

namespace scenes {

void buildAds(Engine& e) { e.create("Ads")->addComponent<Ads>(); }

void buildPersistent(Engine& e) {
  e.create("Info")->addComponent<Info>();
  buildAds(e);
}

namespace {

// A little field under the title: grass, a strip of river, a few things to push and the hero.
void diorama(Engine& e) {
  // The pushable kinds' meshes are made with their templates.
  for (int k = 0; k < kObjetos; ++k) rp::Resources::load("Objetos/" + std::to_string(k));
  // Parent of the whole diorama: ground, river, far bank, props and hero are its children, so the
  // positions below are relative to it and moving it carries them all along.
  Object* isla = e.create("Isla");
  Object* suelo = hijo(*isla, "Suelo");
  malla(suelo, "nivel/suelo", Vec4(1.0f), false);
  // Ground, river and bank are laid edge to edge along z. Counting a scale of 1 as one unit, the
  // ground covers -3 to 3, the water 3 to 6 and the bank 6 to 7.5, so resizing one means shifting
  // its neighbours.
  suelo->setLocalScale({9.0f, 2.0f, 6.0f});
  suelo->setLocalPosition({0.0f, -1.0f, 0.0f});
  Object* agua = hijo(*isla, "Rio");
  agua->addComponent<rp::WaterSurface>();
  agua->setLocalScale({9.0f, 0.8f, 3.0f});
  agua->setLocalPosition({0.0f, -1.0f, 4.5f});
  Object* orilla = hijo(*isla, "Orilla");
  malla(orilla, "nivel/suelo", Vec4(1.0f), false);
  orilla->setLocalScale({9.0f, 2.0f, 1.5f});
  orilla->setLocalPosition({0.0f, -1.0f, 6.75f});

  struct Cosa {
    const char* malla;
    Vec3 pos;
    float giro;
  };
  // Props with z above 3 lie over the river and get a negative y, so they sit lower than those on
  // the grass: the bottle at z 4.2 has y -0.5.
  const Cosa cosas[] = {{"objeto/caja", {-2.6f, 0.25f, 1.2f}, 10.0f},   {"objeto/barril", {-1.4f, 0.35f, 2.0f}, 0.0f},
                        {"objeto/pelota", {1.6f, 0.3f, 1.6f}, 0.0f},    {"objeto/caja", {2.8f, 0.25f, 0.4f}, -25.0f},
                        {"objeto/pato", {0.4f, 0.3f, 2.3f}, 40.0f},     {"objeto/sandia", {-3.4f, 0.3f, -0.6f}, 0.0f},
                        {"objeto/maleta", {3.3f, 0.25f, 2.2f}, 70.0f},  {"objeto/botella", {0.9f, -0.5f, 4.2f}, 80.0f},
                        {"objeto/caja", {-2.2f, -0.55f, 4.6f}, 30.0f}};
  // The mesh key doubles as the object name, so the three crates share one name and a lookup by
  // name can't tell them apart.
  for (const Cosa& c : cosas) {
    Object* o = hijo(*isla, c.malla);
    malla(o, c.malla);
    o->setLocalPosition(c.pos);
    o->setLocalEulerAngles({0.0f, c.giro, 0.0f});
  }
  Object* heroe = hijo(*isla, "Heroe");
  heroe->setLocalPosition({-0.4f, 0.0f, -0.4f});
  heroe->setLocalEulerAngles({0.0f, 200.0f, 0.0f});  // facing the camera
  malla(heroe, "personaje/0");
  // The legs are children of the hero, mirrored 0.14 either side of its centre, so they follow its
  // transform.
  for (float x : {-0.14f, 0.14f}) {
    Object* pierna = hijo(*heroe, "Pierna");
    malla(pierna, "personaje/pierna", Vec4(1.0f), false);
    pierna->setLocalPosition({x, 0.44f, 0.0f});
  }
  heroe->addComponent<rp::Animator>();
  auto* bote = heroe->addComponent<rp::Bounce>();
  bote->mode = rp::Bounce::Mode::Hop;
  bote->period = 0.9f;
  bote->amount = 0.18f;
}

}  // namespace

void buildMenuScene(Engine& e) {
  buildPersistent(e);
  buildSound(e, 0);

  Object* cam = e.create("Main Camera");
  auto* c = cam->addComponent<rp::Camera>();
  c->clearColor = Vec4(0.36f, 0.70f, 0.96f, 1.0f);
  // Low over the island, which sits in the lower part of the screen under the Play button.
  cam->setPosition({0.0f, 8.0f, -15.0f});
  // The 13 degree tilt drops the line of sight about 3.5 over the 15 units to the island's centre,
  // so it passes near y 4.5, well above the grass. More tilt would raise the island on screen.
  cam->setEulerAngles({13.0f, 0.0f, 0.0f});
  diorama(e);
  rp::Object* sun = e.create("Sun");
  sun->addComponent<rp::Light>();
  sun->setEulerAngles({50.0f, -30.0f, 0.0f});

  Object* canvas = e.create("Menu");
  canvas->addComponent<rp::Canvas>();
  ui::texto(ui::nodo(e, "Titulo", canvas, Vec2(0.5f, 0.75f), Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f, 220.0f)),
            "Riverpush", 150.0f, Vec4(1.0f), true, true);
  // Shares the title's anchor and hangs 150 below it, so the two move together when the anchor
  // changes.
  ui::texto(ui::nodo(e, "Lema", canvas, Vec2(0.5f, 0.75f), Vec2(0.5f), Vec2(0.0f, -150.0f), Vec2(1000.0f, 90.0f)),
            "Push everything into the river!", 52.0f, ui::kHeader, true);
  // The callback captures nothing and fetches the engine when pressed, so it doesn't depend on the
  // reference passed to this function. Without an Ads instance it goes straight to loading scene
  // 1.
  ui::botonAncho(e, "Jugar", canvas, Vec2(0.0f, -40.0f), ui::kGreen, "play", "Play", [] {
    if (Ads::inst) Ads::inst->MostrarIntersticial();
    Engine::get().loadScene(1);
  });
}

}  // namespace scenes
