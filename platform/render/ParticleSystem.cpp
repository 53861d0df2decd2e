#include "platform/render/ParticleSystem.h"

namespace rp {
namespace {
// Each effect gets its own seed in creation order: runs stay repeatable without drawing from the
// game's random sequence, which the level rules depend on.
uint64_t nextSeed() {
  static uint64_t counter = 0x9e3779b97f4a7c15ull;
  counter += 0x9e3779b97f4a7c15ull;
  return counter;
}
}  // namespace

ParticleSystem::ParticleSystem() : emitter_(nextSeed()) { Registry<ParticleSystem>::add(this); }

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), ParticleSettings(o), playOnEnable(o.playOnEnable), emitter_(nextSeed()) {
  Registry<ParticleSystem>::add(this);
}

void ParticleSystem::onEnable() {
  if (playOnEnable) emitter_.play();
}

void ParticleSystem::onDisable() {
  // A pooled effect shown again must not bring back last time's particles.
  emitter_.stop();
  emitter_.clear();
}

void ParticleSystem::fields(Fields& f) {
  f("duration", duration);
  f("loop", loop);
  f("lifetime", lifetime);
  f("startSize", startSize);
  f("startSpeed", startSpeed);
  f("shape", shape);
  f("shapeRadius", shapeRadius);
  f("rateOverTime", rateOverTime);
  f("maxParticles", maxParticles);
  f("gravityModifier", gravityModifier);
  f("startColor", startColor);
  f("endColor", endColor);
  f("endSizeFactor", endSizeFactor);
  f("additive", additive);
  f("playOnEnable", playOnEnable);
}

void ParticleSystem::simulate(float dt) {
  emitter_.simulate(*this, dt, object().position(), object().rotation());
}

}  // namespace rp
