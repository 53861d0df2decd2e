// Scene data of the eight pooled effects (splash, flames, burnt-up puff, the power-up bursts and the
// gem sparkles) and the PlayScene object that holds their pool.
#include <string>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::EmitShape;
using rp::Object;
using scenes::emisor;
using scenes::hijo;
using scenes::rafaga;

namespace {

// ---------------------------------------------------------------- gameplay numbers

// Seconds from switching a copy on until it goes back to the pool, in effect-table order. The
// flames have no timer of their own: the burn hands them back.
constexpr float kVuelta[kEffectCount] = {
    1.2f,  // splash
    0.0f,  // flames
    1.5f,  // burnt up
    2.0f,  // power-up 4
    5.0f,  // power-up 5
    2.0f,  // power-up 6
    1.5f,  // gem burst
    1.0f,  // gem collected
};

const char* const kEfectos[kEffectCount] = {"Efectos/Salpicadura", "Efectos/Llamas",   "Efectos/Quemado",
                                             "Efectos/PowerUp4",    "Efectos/PowerUp5", "Efectos/PowerUp6",
                                             "Efectos/Gemas",       "Efectos/GemaRecogida"};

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
  // A violet whirl rising for a few seconds.
  emisor(root, {.duration = 4.2f, .loop = false, .lifetime = 1.1f, .startSize = 0.45f, .startSizeSpread = 0.4f,
                .startSpeed = 3.0f, .shape = EmitShape::Cone, .shapeRadius = 0.6f, .coneAngle = 22.0f,
                .rateOverTime = 45.0f, .maxParticles = 60, .startColor = {0.70f, 0.55f, 1.0f, 0.8f},
                .endColor = {0.85f, 0.85f, 1.0f, 0.0f}, .endSizeFactor = 2.4f});
  root.addComponent<ScriptParticula>(FxPowerUp5, kVuelta[FxPowerUp5]);
}

void efectoPowerUp6(Object& root) {
  // A green shock ring running over the floor, with sparks thrown up.
  emisor(root, rafaga(36, 0.9f, {.startSize = 0.4f, .startSpeed = 6.5f, .shape = EmitShape::Circle, .shapeRadius = 0.3f,
                                 .startColor = {0.35f, 1.0f, 0.45f, 0.9f}, .endColor = {0.2f, 0.8f, 0.6f, 0.0f},
                                 .additive = true}));
  emisor(*hijo(root, "Chispas"),
         rafaga(24, 1.0f, {.startSize = 0.14f, .startSpeed = 5.0f, .shape = EmitShape::Cone, .coneAngle = 35.0f,
                           .gravityModifier = 0.8f, .startColor = {0.8f, 1.0f, 0.6f, 1.0f},
                           .endColor = {0.3f, 0.9f, 0.3f, 0.0f}, .additive = true}));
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
