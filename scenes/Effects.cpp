// Scene data of the eight pooled effects (splash, flames, burnt-up puff, the power-up bursts and the
// gem sparkles) and the PlayScene object that holds their pool.
#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/Explosion.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "SCRIPTS/Tornado.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/Giro.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::EmitShape;
using rp::Object;
using rp::part;
using rp::Vec3;
using rp::Vec4;
using scenes::emisor;
using scenes::hijo;
using scenes::malla;
using scenes::rafaga;
using scenes::rgb;

namespace {

// ---------------------------------------------------------------- gameplay numbers

// Seconds from switching a copy on until it goes back to the pool, in effect-table order. The
// flames have no timer of their own: the burn hands them back.
constexpr float kVuelta[kEffectCount] = {
    1.2f,  // splash
    0.0f,  // flames
    1.5f,  // burnt up
    2.0f,  // power-up 4
    2.0f,  // power-up 5, the blast
    4.6f,  // power-up 6, the tornado: just after its volume goes off
    1.5f,  // gem burst
    1.0f,  // gem collected
};

// The blast: an impulse of 10 gives a 0.8 kg object next to it about 10 units per second, enough
// to scatter a pile without throwing it off the field.
constexpr float kExplosionFuerza = 10.0f;  // impulse at the centre, falling to 0 at the radius
constexpr float kExplosionRadio = 5.0f;    // m
constexpr float kExplosionAlza = 1.0f;     // m, how far below the centre the push comes from

// The tornado stands on the floor. Its pull centre sits 2 units up, so that what it holds rises off
// the floor and gathers there while the volume is on; the volume reaches 2 units out at the floor.
constexpr float kTornadoCentro = 2.0f;  // m above the floor
constexpr float kTornadoRadio = 3.0f;   // m, the capsule
constexpr float kTornadoAlto = 7.0f;    // m, the capsule, caps included

// ---------------------------------------------------------------- looks

// Each effect lists only what differs from the particle defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void efectoSalpicadura(Object& root) {
  // The copy is turned (-90, 0, 0), its z axis up; the emitters sit on a child turned back so
  // that their own up is the world's.
  Object* c = hijo(root, "Gotas");
  c->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  emisor(*c, rafaga(26, 0.8f, {.startSize = 0.16f, .startSizeSpread = 0.4f, .startSpeed = 3.6f, .startSpeedSpread = 0.35f,
                               .shape = EmitShape::Cone, .shapeRadius = 0.25f, .coneAngle = 30.0f,
                               .gravityModifier = 1.0f, .startColor = {0.85f, 0.95f, 1.0f, 0.95f},
                               .endColor = {0.55f, 0.80f, 1.0f, 0.0f}}));
  emisor(*hijo(*c, "Onda"), rafaga(18, 0.9f, {.startSize = 0.3f, .startSpeed = 1.2f, .shape = EmitShape::Circle,
                                              .shapeRadius = 0.2f, .startColor = {1.0f, 1.0f, 1.0f, 0.8f},
                                              .endColor = {0.8f, 0.92f, 1.0f, 0.0f}, .endSizeFactor = 1.8f}));
  root.addComponent<ScriptParticula>(FxSplash, kVuelta[FxSplash]);
}

void efectoLlamas(Object& root) {
  // Burns until the burn hands it back; no timer of its own.
  emisor(root, {.lifetime = 0.6f, .startSize = 0.38f, .startSizeSpread = 0.3f, .startSpeed = 1.4f,
                .startSpeedSpread = 0.3f, .shape = EmitShape::Cone, .shapeRadius = 0.25f, .coneAngle = 15.0f,
                .rateOverTime = 40.0f, .maxParticles = 40, .startColor = {1.0f, 0.85f, 0.25f, 0.95f},
                .endColor = {0.95f, 0.15f, 0.03f, 0.0f}, .endSizeFactor = 0.3f, .additive = true});
  Object* h = hijo(root, "Humo");
  h->setLocalPosition({0.0f, 0.35f, 0.0f});
  emisor(*h, {.lifetime = 1.4f, .startSize = 0.3f, .startSpeed = 0.8f, .shape = EmitShape::Cone, .shapeRadius = 0.15f,
              .coneAngle = 10.0f, .rateOverTime = 8.0f, .maxParticles = 14, .startColor = {0.25f, 0.24f, 0.24f, 0.5f},
              .endColor = {0.5f, 0.5f, 0.5f, 0.0f}, .endSizeFactor = 2.5f});
}

void efectoQuemado(Object& root) {
  // A puff of soot with embers thrown up.
  emisor(root, rafaga(22, 1.3f, {.startSize = 0.5f, .startSizeSpread = 0.3f, .startSpeed = 1.2f, .startSpeedSpread = 0.4f,
                                 .shape = EmitShape::Sphere, .shapeRadius = 0.3f, .gravityModifier = -0.15f,
                                 .startColor = {0.18f, 0.16f, 0.15f, 0.85f}, .endColor = {0.45f, 0.45f, 0.45f, 0.0f},
                                 .endSizeFactor = 2.2f}));
  emisor(*hijo(root, "Brasas"),
         rafaga(16, 0.9f, {.startSize = 0.1f, .startSpeed = 2.5f, .shape = EmitShape::Hemisphere, .shapeRadius = 0.2f,
                           .gravityModifier = 0.6f, .startColor = {1.0f, 0.55f, 0.1f, 1.0f},
                           .endColor = {0.7f, 0.1f, 0.0f, 0.0f}, .additive = true}));
  root.addComponent<ScriptParticula>(FxBurntUp, kVuelta[FxBurntUp]);
}

void efectoPowerUp4(Object& root) {
  // A golden star burst with a flash at its heart.
  emisor(root, rafaga(40, 1.2f, {.startSize = 0.28f, .startSpeed = 6.0f, .startSpeedSpread = 0.3f,
                                 .shape = EmitShape::Sphere, .shapeRadius = 0.3f, .gravityModifier = 0.3f,
                                 .startColor = {1.0f, 0.85f, 0.2f, 1.0f}, .endColor = {1.0f, 0.45f, 0.1f, 0.0f},
                                 .additive = true}));
  emisor(*hijo(root, "Destello"),
         rafaga(3, 0.35f, {.startSize = 2.4f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                           .startColor = {1.0f, 0.95f, 0.7f, 0.9f}, .endColor = {1.0f, 0.8f, 0.3f, 0.0f},
                           .endSizeFactor = 2.0f, .additive = true}));
  root.addComponent<ScriptParticula>(FxPowerUp4, kVuelta[FxPowerUp4]);
}

void efectoPowerUp5(Object& root) {
  // Stored inactive, so that the pool's copies do not go off where the pool makes them.
  root.setActive(false);
  root.addComponent<Explosion>(kExplosionFuerza, kExplosionRadio, kExplosionAlza);
  // The flash and the fireball.
  emisor(*hijo(root, "Destello"),
         rafaga(3, 0.25f, {.startSize = 2.4f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                          .startColor = {1.0f, 0.95f, 0.75f, 1.0f}, .endColor = {1.0f, 0.6f, 0.2f, 0.0f},
                          .endSizeFactor = 1.6f, .additive = true}));
  emisor(root, rafaga(34, 0.7f, {.startSize = 0.7f, .startSizeSpread = 0.4f, .startSpeed = 3.5f, .startSpeedSpread = 0.4f,
                                 .shape = EmitShape::Sphere, .shapeRadius = 0.4f, .gravityModifier = -0.2f,
                                 .startColor = {1.0f, 0.70f, 0.15f, 1.0f}, .endColor = {0.85f, 0.15f, 0.05f, 0.0f},
                                 .endSizeFactor = 2.0f, .additive = true}));
  // The blast ring running out over the floor as far as the push reaches.
  Object* anillo = hijo(root, "Anillo");
  anillo->setLocalPosition({0.0f, -0.4f, 0.0f});
  emisor(*anillo, rafaga(64, 0.55f, {.startSize = 0.55f, .startSpeed = 9.0f, .shape = EmitShape::Circle, .shapeRadius = 0.2f,
                                     .startColor = {1.0f, 0.95f, 0.85f, 0.95f}, .endColor = {1.0f, 0.55f, 0.2f, 0.0f},
                                     .endSizeFactor = 2.2f, .additive = true}));
  // Debris thrown up and falling back, and the smoke that hangs after.
  emisor(*hijo(root, "Escombros"),
         rafaga(28, 1.3f, {.startSize = 0.2f, .startSizeSpread = 0.5f, .startSpeed = 7.0f, .startSpeedSpread = 0.4f,
                           .shape = EmitShape::Hemisphere, .shapeRadius = 0.3f, .gravityModifier = 1.3f,
                           .startColor = {0.35f, 0.25f, 0.18f, 1.0f}, .endColor = {0.25f, 0.20f, 0.16f, 0.6f}}));
  emisor(*hijo(root, "Humo"),
         rafaga(16, 1.8f, {.startSize = 0.9f, .startSizeSpread = 0.3f, .startSpeed = 1.2f, .shape = EmitShape::Sphere,
                           .shapeRadius = 0.6f, .gravityModifier = -0.1f, .startColor = {0.30f, 0.28f, 0.27f, 0.7f},
                           .endColor = {0.55f, 0.55f, 0.55f, 0.0f}, .endSizeFactor = 2.6f}));
  root.addComponent<ScriptParticula>(FxPowerUp5, kVuelta[FxPowerUp5]);
}

void mallaEmbudo() {
  if (rp::meshes().contains("efecto/embudo")) return;
  // Four arms of thin slats winding up and out: a funnel that shows its turning.
  std::vector<rp::MeshPart> p;
  for (int brazo = 0; brazo < 4; ++brazo)
    for (int k = 0; k < 14; ++k) {
      float y = 0.2f + 0.3f * static_cast<float>(k);
      float r = 0.28f + 0.13f * static_cast<float>(k);
      float a = 90.0f * static_cast<float>(brazo) + 30.0f * static_cast<float>(k);
      float ar = a * rp::kDeg2Rad;
      float gris = 0.72f + 0.015f * static_cast<float>(k);
      // Each slat spans its 30 degrees of arc and climbs with the band, so the arms read unbroken.
      float arco = 0.5236f * r;
      float sube = std::atan2(0.3f, arco) * rp::kRad2Deg;
      p.push_back(part("box", {r * std::cos(ar), y, r * std::sin(ar)}, {std::hypot(arco, 0.3f) + 0.04f, 0.12f, 0.05f},
                       rgb(gris, gris + 0.02f, gris + 0.06f), {0.0f, -(a + 90.0f), sube}));
    }
  p.push_back(part("cylinder", {0.0f, 0.3f, 0.0f}, {0.45f, 0.6f, 0.45f}, rgb(0.62f, 0.60f, 0.64f)));
  rp::meshes().addCompound("efecto/embudo", p);
}

void efectoPowerUp6(Object& root) {
  root.setActive(false);
  mallaEmbudo();
  Object* vol = hijo(root, "Tornado");
  vol->setTag(kTagTornado);
  vol->setLocalPosition({0.0f, kTornadoCentro, 0.0f});
  auto* cap = vol->addComponent<rp::CapsuleCollider>(kTornadoRadio, kTornadoAlto,
                                                     Vec3(0.0f, kTornadoAlto * 0.5f - kTornadoCentro - 0.5f, 0.0f));
  cap->setTrigger(true);
  cap->setEnabled(false);
  root.addComponent<Tornado>()->col = cap;

  Object* giro = hijo(root, "Remolino");
  giro->addComponent<scenes::Giro>()->gradosPorSegundo = 420.0f;
  malla(*giro, "efecto/embudo", Vec4(1.0f, 1.0f, 1.0f, 0.38f), false);
  // Dust wound up from two arms of the turning funnel.
  for (int i = 0; i < 2; ++i) {
    Object* brazo = hijo(*giro, "Polvo" + std::to_string(i));
    brazo->setLocalPosition({i == 0 ? 0.45f : -0.45f, 0.1f, 0.0f});
    emisor(*brazo, {.duration = 4.0f, .loop = false, .lifetime = 1.0f, .startSize = 0.45f, .startSizeSpread = 0.3f,
                    .startSpeed = 4.0f, .shape = EmitShape::Cone, .shapeRadius = 0.1f, .coneAngle = 20.0f,
                    .rateOverTime = 50.0f, .maxParticles = 60, .startColor = {0.62f, 0.58f, 0.55f, 0.85f},
                    .endColor = {0.85f, 0.86f, 0.90f, 0.0f}, .endSizeFactor = 2.8f});
  }
  // Grit swept round the foot of the funnel.
  emisor(*hijo(root, "Base"), {.duration = 4.0f, .loop = false, .lifetime = 0.7f, .startSize = 0.3f, .startSpeed = 2.2f,
                               .shape = EmitShape::Circle, .shapeRadius = 1.2f, .rateOverTime = 30.0f, .maxParticles = 24,
                               .startColor = {0.55f, 0.45f, 0.35f, 0.8f}, .endColor = {0.6f, 0.55f, 0.5f, 0.0f},
                               .endSizeFactor = 1.8f});
  root.addComponent<ScriptParticula>(FxPowerUp6, kVuelta[FxPowerUp6]);
}

void efectoGemas(Object& root) {
  // Cyan shards flung out from the box, around a bright flash.
  emisor(root, rafaga(40, 1.2f, {.startSize = 0.34f, .startSizeSpread = 0.3f, .startSpeed = 4.5f,
                                 .startSpeedSpread = 0.4f, .shape = EmitShape::Hemisphere, .shapeRadius = 0.3f,
                                 .gravityModifier = 0.7f, .startColor = {0.3f, 0.95f, 1.0f, 1.0f},
                                 .endColor = {0.7f, 0.5f, 1.0f, 0.0f}, .additive = true}));
  emisor(*hijo(root, "Destello"),
         rafaga(2, 0.4f, {.startSize = 2.2f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                          .startColor = {0.7f, 1.0f, 1.0f, 0.9f}, .endColor = {0.4f, 0.8f, 1.0f, 0.0f},
                          .endSizeFactor = 1.8f, .additive = true}));
  root.addComponent<ScriptParticula>(FxGemBurst, kVuelta[FxGemBurst]);
}

void efectoGemaRecogida(Object& root) {
  // A short white-cyan twinkle where the gem was.
  emisor(root, rafaga(14, 0.6f, {.startSize = 0.22f, .startSpeed = 1.6f, .shape = EmitShape::Sphere, .shapeRadius = 0.1f,
                                 .startColor = {1.0f, 1.0f, 1.0f, 1.0f}, .endColor = {0.4f, 0.9f, 1.0f, 0.0f},
                                 .endSizeFactor = 0.2f, .additive = true}));
  emisor(*hijo(root, "Brillo"),
         rafaga(1, 0.4f, {.startSize = 1.2f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                          .startColor = {0.7f, 1.0f, 1.0f, 0.9f}, .endColor = {0.7f, 1.0f, 1.0f, 0.0f}, .additive = true}));
  root.addComponent<ScriptParticula>(FxGemCollected, kVuelta[FxGemCollected]);
}

#pragma GCC diagnostic pop

}  // namespace

namespace scenes {

const char* const kEfectos[kEffectCount] = {"Efectos/Salpicadura", "Efectos/Llamas",   "Efectos/Quemado",
                                             "Efectos/PowerUp4",    "Efectos/PowerUp5", "Efectos/PowerUp6",
                                             "Efectos/Gemas",       "Efectos/GemaRecogida"};

void registerEffectTemplates() {
  rp::Resources::add(kEfectos[FxSplash], efectoSalpicadura);
  rp::Resources::add(kEfectos[FxBurning], efectoLlamas);
  rp::Resources::add(kEfectos[FxBurntUp], efectoQuemado);
  rp::Resources::add(kEfectos[FxPowerUp4], efectoPowerUp4);
  rp::Resources::add(kEfectos[FxPowerUp5], efectoPowerUp5);
  rp::Resources::add(kEfectos[FxPowerUp6], efectoPowerUp6);
  rp::Resources::add(kEfectos[FxGemBurst], efectoGemas);
  rp::Resources::add(kEfectos[FxGemCollected], efectoGemaRecogida);
}

void buildEffectPool(rp::Engine& e) {
  Object* pool = e.create("Particulas");
  auto* p = pool->addComponent<Particulas>();
  for (const char* nombre : kEfectos) p->prePart.emplace_back(rp::Resources::load(nombre));
}

}  // namespace scenes
