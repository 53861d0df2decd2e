#pragma once
// CPU particle simulation. Particles live in world space: once emitted they no longer follow the
// emitter. Deterministic for a given seed and sequence of time steps.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/DrawList.h"

namespace rp {

enum class EmitShape : uint8_t {
  Sphere,      // anywhere in a ball of shapeRadius, flying outward
  Hemisphere,  // the upper half (local +y) of that ball
  Circle,      // in a disc of shapeRadius in the local xz plane, flying outward in the plane
  Cone,        // from a disc of shapeRadius, flying up (local +y) within coneAngle
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct ParticleSettings {
  float duration = 1.0f;  // length of one emission cycle
  bool loop = true;       // false: emit for one cycle, then let the particles die out
  float lifetime = 1.0f;
  float startSize = 0.3f;
  float startSizeSpread = 0.0f;  // random fraction of startSize added or taken away
  float startSpeed = 2.0f;
  float startSpeedSpread = 0.0f;  // random fraction of startSpeed added or taken away
  EmitShape shape = EmitShape::Sphere;
  float shapeRadius = 0.5f;
  float coneAngle = 25.0f;  // degrees, for EmitShape::Cone
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 100;
  float gravityModifier = 0.0f;  // multiplies 9.81 m/s^2 downward; negative rises
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float endSizeFactor = 1.0f;  // size at the end of life, as a fraction of the start size
  bool additive = false;
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float size = 0.0f;
};

// The simulation state; the settings are passed in on every call so that a component can keep
// them as its own public fields.
class ParticleEmitter {
 public:
  explicit ParticleEmitter(uint64_t seed = 1) : rng_(seed ? seed : 1) {}

  void play();                    // restarts the cycle; particles already out live on
  void stop();                    // no more emission; particles already out live on
  void clear() { particles_.clear(); }
  bool isEmitting() const { return emitting_; }
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  void reseed(uint64_t seed) { rng_ = seed ? seed : 1; }

  // Advances by dt seconds (scaled time), emitting at origin with the given orientation.
  void simulate(const ParticleSettings& s, float dt, glm::vec3 origin, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  const std::vector<Particle>& particles() const { return particles_; }
  size_t count() const { return particles_.size(); }
  size_t emittedTotal() const { return emittedTotal_; }  // including those dropped at the cap
  // Appends one drawable instance per live particle (colour and size over life applied).
  void appendInstances(const ParticleSettings& s, std::vector<ParticleInstance>& out) const;

 private:
  void emit(const ParticleSettings& s, int n, glm::vec3 origin, const glm::quat& rotation);
  float random01();
  float randomSigned() { return random01() * 2.0f - 1.0f; }

  uint64_t rng_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double cycleTime_ = 0.0;
  int64_t emittedInCycle_ = 0;
  size_t emittedTotal_ = 0;
};

}  // namespace rp
