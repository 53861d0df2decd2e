// Scene data of the player: its body, walk, tool mount, magnet and power-up trails, the ice of the
// freeze, and the PlayScene's player made from it.
#include <string>

#include "SCRIPTS/Congelado.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "scenes/Hielo.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::EmitShape;
using rp::Object;
using rp::Vec3;
using scenes::emisor;
using scenes::hijo;
using scenes::malla;

namespace {

// ---------------------------------------------------------------- gameplay numbers

constexpr float kMasa = 20.0f;            // kg
constexpr float kRadio = 0.35f;           // m, the body's capsule
constexpr float kAltura = 1.5f;           // m, the capsule, standing on the feet
constexpr float kVelMov = 400.0f;         // force per unit of stick: 8 units/s at full stick
constexpr float kVelRot = 12.0f;          // 1/s, turn toward the heading: a quarter of the way each step
constexpr float kRadioIman = 4.5f;        // m, reach of the magnet's pull
constexpr float kAlturaIman = 0.5f;       // m, centre of the magnet's reach above the feet
const Vec3 kMontura{0.0f, 0.28f, 0.42f};  // m, the tool's seat: at hand height, in front of the body

// ---------------------------------------------------------------- looks

using Ajustes = rp::ParticleSettings;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Speed boost: yellow streaks left behind.
const Ajustes kEstela{.lifetime = 0.6f, .startSize = 0.34f, .startSizeSpread = 0.3f, .startSpeed = 0.3f,
                      .shape = EmitShape::Sphere, .shapeRadius = 0.4f, .rateOverTime = 70.0f, .maxParticles = 50,
                      .startColor = {1.0f, 0.92f, 0.3f, 1.0f}, .endColor = {1.0f, 0.45f, 0.05f, 0.0f},
                      .endSizeFactor = 0.3f, .additive = true};
// Reversed controls: dizzy stars circling over the head.
const Ajustes kMareo{.lifetime = 0.8f, .startSize = 0.26f, .startSpeed = 0.15f, .shape = EmitShape::Circle,
                     .shapeRadius = 0.4f, .rateOverTime = 18.0f, .maxParticles = 16,
                     .startColor = {1.0f, 0.95f, 0.4f, 1.0f}, .endColor = {0.8f, 0.5f, 1.0f, 0.0f}, .additive = true};
#pragma GCC diagnostic pop

void plantillaJugador(Object& root) {
  auto* rb = root.addComponent<rp::Rigidbody>(kMasa);
  rb->setFreezeRotation(true);
  root.addComponent<rp::CapsuleCollider>(kRadio, kAltura, Vec3(0.0f, kAltura / 2.0f, 0.0f));
  auto* anim = root.addComponent<rp::Animator>();
  anim->speed = 0.0f;  // standing still until the stick first moves
  auto* j = root.addComponent<Jugador>();
  j->rb = rb;
  j->anim = anim;
  j->velMov = kVelMov;
  j->velRot = kVelRot;

  Object* modelo = hijo(root, "Modelo");
  auto* skin = modelo->addComponent<rp::SkinnedMeshRenderer>("personaje/0");
  j->skin = skin;
  for (int i = 0; i < kPersonajes; ++i) j->mesh.push_back("personaje/" + std::to_string(i));
  auto* paso = modelo->addComponent<rp::WalkCycle>();
  paso->parameter = "";  // the playback speed alone drives the stride
  scenes::Miembros m = scenes::miembros(*modelo);
  paso->leftLeg = m.piernaI;
  paso->rightLeg = m.piernaD;
  paso->leftArm = m.brazoI;
  paso->rightArm = m.brazoD;
  paso->body = modelo;

  Object* montura = hijo(root, "Herramienta");
  montura->setLocalPosition(kMontura);
  j->padreHerramienta = montura;

  Object* iman = hijo(root, "Iman");
  iman->setTag(kTagIman);
  iman->setLocalPosition({0.0f, kAlturaIman, 0.0f});
  auto* zona = iman->addComponent<rp::SphereCollider>(kRadioIman);
  zona->setTrigger(true);
  Object* imanVis = hijo(*iman, "Visual");
  imanVis->setLocalPosition({0.0f, -0.2f, 0.0f});
  malla(*imanVis, "personaje/iman");
  iman->setActive(false);
  j->iman = iman;

  Object* vel = hijo(root, "VelPart");
  vel->setLocalPosition({0.0f, 0.5f, -0.3f});
  emisor(*vel, kEstela);
  vel->setActive(false);
  j->velPart = vel;

  Object* mar = hijo(root, "MareoPart");
  mar->setLocalPosition({0.0f, 1.75f, 0.0f});
  emisor(*mar, kMareo);
  mar->setActive(false);
  j->mareoPart = mar;

  for (int k = 0; k < kHerramientas; ++k)
    j->herramientas.emplace_back(rp::Resources::load("Herramientas/" + std::to_string(k)));
  if (rp::Resources::has("Nivel/Gema")) j->gema = rp::Resources::load("Nivel/Gema");
  scenes::hieloDelJugador(root, *j);
}

template <class T>
T* buscar(rp::Engine& e) {
  for (Object* o : e.objects())
    if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

}  // namespace

namespace scenes {

void registerPlayerTemplate() { rp::Resources::add("Jugador", plantillaJugador); }

void buildPlayer(rp::Engine& e) {
  Object* tmpl = rp::Resources::load("Jugador");
  if (!tmpl) return;
  Object* jugador = e.instantiate(*tmpl);
  jugador->setName("Jugador");
  Jugador* j = jugador->getComponent<Jugador>();
  Congelado* hielo = jugador->getComponentInChildren<Congelado>(true);
  if (auto* stick = buscar<rp::Joystick>(e)) {
    j->joy = stick;
    if (hielo) hielo->joy = stick;
  }
  if (auto* hud = buscar<Interfaz>(e)) hud->jugador = j;
  // The broken ice stays where the ice broke while the player walks on.
  if (hielo && hielo->hieloRoto) hielo->hieloRoto->setParent(nullptr, true);
}

}  // namespace scenes
