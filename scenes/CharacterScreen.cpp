// Scene data of the character screen: the slots, the chest button with its price, the gem count,
// the back button, the preview the finger turns and the chest that opens in its place.
#include <string>
#include <vector>

#include "SCRIPTS/AnimScript.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/ChestLook.h"
#include "scenes/Sprites.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec3;
using rp::Vec4;
using rp::part;

namespace {

// Tuning of the screen.
constexpr int kPrecioCofre = 10;        // gems for one chest
constexpr float kVelRot = 0.5f;         // degrees of turn per pixel the finger moves
// Where the preview and the chest stand: in the sky above the menu's island, upper middle of the screen.
const Vec3 kEscaparate{0.0f, 6.55f, -8.4f};
constexpr float kEscalaVista = 1.0f;
// Slots: two rows of four.
constexpr int kColumnas = 4;
constexpr float kRanura = 210.0f;
constexpr float kPaso = 235.0f;

using scenes::hijo;
using scenes::malla;
using scenes::rgb;

void mallasCofre() {
  rp::MeshLibrary& lib = rp::meshes();
  if (lib.find("cofre/base") != rp::kNoMesh) return;
  const Vec4 madera = rgb(0.62f, 0.36f, 0.14f), oscura = rgb(0.40f, 0.22f, 0.09f), oro = rgb(0.98f, 0.78f, 0.20f);
  // Base: feet at y = 0, open top at y = 0.7; the lid's hinge runs along its back top edge.
  lib.addCompound("cofre/base", {part("box", {0.0f, 0.35f, 0.0f}, {1.3f, 0.7f, 0.85f}, madera),
                                 part("box", {0.0f, 0.06f, 0.0f}, {1.36f, 0.12f, 0.9f}, oscura),
                                 part("box", {-0.5f, 0.36f, 0.0f}, {0.1f, 0.72f, 0.9f}, oro),
                                 part("box", {0.5f, 0.36f, 0.0f}, {0.1f, 0.72f, 0.9f}, oro),
                                 part("box", {0.0f, 0.56f, -0.44f}, {0.22f, 0.26f, 0.06f}, oro),
                                 part("box", {0.0f, 0.52f, -0.47f}, {0.07f, 0.1f, 0.03f}, oscura)});
  // Lid, drawn from its hinge (the origin) forward to -z, the front.
  lib.addCompound("cofre/tapa", {part("box", {0.0f, 0.1f, -0.425f}, {1.34f, 0.2f, 0.87f}, madera),
                                 part("cylinder", {0.0f, 0.2f, -0.425f}, {0.86f, 1.32f, 0.3f}, madera, {0.0f, 0.0f, 90.0f}),
                                 part("box", {-0.5f, 0.16f, -0.425f}, {0.11f, 0.36f, 0.9f}, oro),
                                 part("box", {0.5f, 0.16f, -0.425f}, {0.11f, 0.36f, 0.9f}, oro)});
  lib.addCompound("escaparate/pedestal", {part("cylinder", {0.0f, -0.12f, 0.0f}, {1.9f, 0.24f, 1.9f}, rgb(0.96f, 0.93f, 0.85f)),
                                          part("cylinder", {0.0f, -0.27f, 0.0f}, {2.05f, 0.08f, 2.05f}, rgb(0.98f, 0.76f, 0.22f))});
}

// A character model with the limbs every character shares, facing the camera.
rp::SkinnedMeshRenderer* personaje(Object& padre, const std::string& nombre, const std::string& mallaInicial) {
  Object* modelo = hijo(padre, nombre);
  auto* skin = modelo->addComponent<rp::SkinnedMeshRenderer>(mallaInicial);
  scenes::miembros(*modelo);
  return skin;
}

void enCapaUi(Object& o) {
  o.setLayer(kCapaUi);
  for (Object* c : o.children()) enCapaUi(*c);
}

}  // namespace

namespace scenes {

CharacterScreen buildCharacterScreen(Engine& e, Object* menu) {
  using namespace ui;
  mallasCofre();
  std::vector<std::string> mallas;
  if (Object* t = rp::Resources::load("Jugador"))
    if (auto* j = t->getComponent<Jugador>()) mallas = j->mesh;
  const int n = static_cast<int>(mallas.size());

  Object* sistema = e.create("EventSystem");
  auto* eventos = sistema->addComponent<rp::EventSystem>();

  // The object of the screen's component stays active from the menu's load: its set-up gives
  // idPers the stored selection before any level is played.
  Object* raiz = e.create("MenuPersonajes");
  auto* mp = raiz->addComponent<MenuPersonajes>();
  rp::Ref<MenuPersonajes> ref(mp);
  mp->precioCofre = kPrecioCofre;
  mp->velRot = kVelRot;
  mp->uiLayerMask = 1 << kCapaUi;
  mp->eventSystem = eventos;
  mp->menu = menu;
  mp->mesh = mallas;
  mp->spSel = {kBordeNormal, kBordeSel};

  // ---- the preview, turned by the finger
  Object* vista = e.create("Vista");
  vista->setPosition(kEscaparate);
  vista->setLocalScale(Vec3(kEscalaVista));
  malla(hijo(*vista, "Pedestal"), "escaparate/pedestal");
  Object* giro = hijo(*vista, "Giro");
  giro->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  mp->traPer = giro;
  mp->skin = personaje(*giro, "Modelo", n > 0 ? mallas[0] : "personaje/0");
  // A slow breath, so the preview looks alive while it waits.
  auto* respira = mp->skin->object().addComponent<rp::Bounce>();
  respira->mode = rp::Bounce::Mode::Bob;
  respira->period = 2.4f;
  respira->amount = 0.05f;

  // ---- the chest, shown in the preview's place while it opens
  Object* cofre = e.create("Cofre");
  cofre->setPosition(kEscaparate);
  cofre->setLocalScale(Vec3(kEscalaVista));
  mp->anim = cofre->addComponent<rp::Animator>();
  auto* look = cofre->addComponent<CofreLook>();
  Object* cuerpo = hijo(*cofre, "Cuerpo");
  malla(*cuerpo, "cofre/base");
  Object* tapa = hijo(*cuerpo, "Tapa");
  tapa->setLocalPosition({0.0f, 0.7f, 0.425f});
  malla(*tapa, "cofre/tapa", Vec4(1.0f), false);
  look->cuerpo = cuerpo;
  look->tapa = tapa;
  Object* revelado = hijo(*cofre, "Revelado");
  revelado->setLocalPosition({0.0f, 0.15f, 0.0f});
  mp->animPers = revelado->addComponent<rp::Animator>();
  revelado->addComponent<RevealLook>();
  mp->skinCofre = personaje(*revelado, "Modelo", n > 1 ? mallas[1] : "personaje/0");
  cofre->setActive(false);
  mp->cofre = cofre;

  // ---- the screen's UI
  Object* canvas = e.create("Personajes");
  canvas->addComponent<rp::Canvas>()->sortOrder = 1;
  mp->raycaster = canvas->addComponent<rp::GraphicRaycaster>();

  texto(nodo(e, "Titulo", canvas, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f), Vec2(700.0f, 120.0f)),
        "Characters", 76.0f, Vec4(1.0f), true, true);
  Object* gemas = nodo(e, "Gemas", canvas, Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-40.0f, -60.0f), Vec2(260.0f, 110.0f));
  imagen(gemas, "panel", kDim, true);
  imagen(nodo(e, "Icono", gemas, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(14.0f, 0.0f), Vec2(84.0f)), "gem", Vec4(1.0f));
  auto* textGemas = texto(nodo(e, "Cuenta", gemas, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-24.0f, 0.0f), Vec2(150.0f, 90.0f)),
                          "0", 64.0f, Vec4(1.0f), true, true);
  textGemas->alignment = rp::TextAnchor::MiddleRight;
  mp->textGemas = textGemas;

  // Hidden while a chest opens: no second purchase and no leaving half way.
  Object* botones = lleno(e, "Botones", canvas);
  Object* volver = nodo(e, "Volver", botones, Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(40.0f, -50.0f), Vec2(130.0f));
  imagen(volver, "button", kBlue, true);
  imagen(nodo(e, "Icono", volver, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 4.0f), Vec2(86.0f)), "home", Vec4(1.0f));
  volver->addComponent<rp::Button>([ref] {
    if (MenuPersonajes* m = ref.get()) m->MenuPrincipal();
  });
  Object* comprar = botonAncho(e, "Cofre", botones, Vec2(0.0f, -300.0f), kOrange, "chest", "Open", [ref] {
    if (MenuPersonajes* m = ref.get()) m->AbrirCofre();
  });
  // The label moves left to make room for the price.
  if (Object* etiqueta = comprar->find("Texto")) etiqueta->getComponent<rp::RectTransform>()->setAnchoredPosition(Vec2(-30.0f, 0.0f));
  Object* precio = nodo(e, "Precio", comprar, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-24.0f, 0.0f), Vec2(150.0f, 90.0f));
  imagen(nodo(e, "Gema", precio, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.0f, 0.0f), Vec2(60.0f)), "gem", Vec4(1.0f));
  auto* textPrecio = texto(nodo(e, "Cantidad", precio, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f, 0.0f), Vec2(88.0f, 80.0f)),
                           std::to_string(kPrecioCofre), 52.0f, Vec4(1.0f), true, true);
  textPrecio->alignment = rp::TextAnchor::MiddleRight;
  mp->textPrecio = textPrecio;

  // Slots, in character order, on a card along the bottom.
  const int filas = (n + kColumnas - 1) / kColumnas;
  Object* panel = nodo(e, "Ranuras", canvas, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f),
                       Vec2(kColumnas * kPaso + 50.0f, float(filas) * kPaso + 50.0f));
  imagen(panel, "panel", Vec4(0.10f, 0.17f, 0.31f, 0.82f), true);
  for (int i = 0; i < n; ++i) {
    const int fila = i / kColumnas, col = i % kColumnas;
    const Vec2 pos((float(col) - (kColumnas - 1) * 0.5f) * kPaso, (float(filas - 1) * 0.5f - float(fila)) * kPaso);
    Object* ranura = nodo(e, "Ranura" + std::to_string(i), panel, Vec2(0.5f), Vec2(0.5f), pos, Vec2(kRanura));
    auto* borde = imagen(ranura, kBordeNormal, Vec4(1.0f));
    auto* boton = ranura->addComponent<rp::Button>([ref, i] {
      if (MenuPersonajes* m = ref.get()) m->CambioPeronaje(i);
    });
    boton->targetGraphic = borde;
    auto* foto = imagen(nodo(e, "Retrato", ranura, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(kRanura - 44.0f)),
                        retratoBloqueado(i), Vec4(1.0f));
    mp->imBorde.emplace_back(borde);
    mp->imPers.emplace_back(foto);
    mp->botPers.emplace_back(boton);
    mp->spPersonajes.push_back(retrato(i));
    mp->spNoPersonajes.push_back(retratoBloqueado(i));
  }
  enCapaUi(*canvas);

  // A hint that shows for a few seconds each time the screen opens; on its own layer, so a drag
  // that starts on it still turns the preview.
  Object* pista = nodo(e, "Pista", canvas, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -200.0f), Vec2(800.0f, 70.0f));
  texto(pista, "Drag to turn", 48.0f, Vec4(1.0f), true, true);
  auto* desactivar = pista->addComponent<AnimScript>();
  auto* clip = pista->addComponent<rp::AnimEvents>();
  clip->length = 3.0f;
  clip->add(3.0f, desactivar, "Desactivar");

  // [0] and [1] are the ones a chest opening hides.
  for (Object* o : {vista, botones, canvas, pista}) {
    mp->elementos.emplace_back(o);
    o->setActive(false);
  }
  // The main menu opens the screen by showing all of it again.
  return {raiz, {raiz, canvas, vista, botones, pista}};
}

}  // namespace scenes
