/*
 * Steps live particles and emits new ones, then turns those alive into drawable instances. A
 * simulate step first ages and moves what is out, then walks the emission cycle, calling emit for
 * the rate and the bursts that fall due. Random draws advance one shared state, so their order in
 * emit shapes the result for a given seed.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace rp {
namespace {
constexpr float kGravity = 9.81f;
// Whatever the settings say, one system never holds more than this.
constexpr size_t kHardCap = 100000;

// At least `low`; NaN reads as `low` too.
float atLeast(float v, float low) { return v > low ? v : low; }
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

// The top 24 bits of the product over 2^24 fit a float exactly, so the result is in [0, 1) and
// cannot round up to 1. A zero state would stay zero, hence the constructor and reseed swap a zero
// seed for 1.
float ParticleEmitter::random01() {
  // xorshift64*: small, fast and the same on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t r = rng_ * 2685821657736338717ull;
  return static_cast<float>(r >> 40) / 16777216.0f;
}

void ParticleEmitter::play() {
  emitting_ = true;
  cycleTime_ = 0.0;
  emittedInCycle_ = 0;
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::simulate(const ParticleSettings& s, float dt, glm::vec3 origin, glm::quat rotation) {
  if (!(dt > 0.0f)) return;
  const float lifetime = atLeast(s.lifetime, 1e-3f);

  // Age and move what is out there; drop the dead.
  const glm::vec3 gravity(0.0f, -kGravity * s.gravityModifier, 0.0f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= lifetime) {
      // The last particle fills the gap, so i stays put to check it next; particle order is not
      // kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!emitting_) return;
  const double duration = static_cast<double>(atLeast(s.duration, 1e-3f));
  double t0 = cycleTime_;
  double t1 = cycleTime_ + static_cast<double>(dt);
  // A long step may cross several cycles; bound the work anyway.
  for (int cycles = 0; cycles < 64; ++cycles) {
    double end = std::min(t1, duration);
    // Rate over time: the count emitted so far in the cycle follows rate * t exactly.
    double rate = s.rateOverTime > 0.0f ? static_cast<double>(s.rateOverTime) : 0.0;
    // Working from the cycle's total carries fractions over: at rate 10 and steps of 0.25 s the
    // targets are 2 and then 5, so 2 and then 3 come out. The upper limit keeps the integer
    // conversion in range.
    int64_t target = static_cast<int64_t>(std::min(std::floor(rate * end + 1e-6), 1e12));
    if (target > emittedInCycle_) {
      emit(s, static_cast<int>(std::min<int64_t>(target - emittedInCycle_, static_cast<int64_t>(kHardCap))), origin,
           rotation);
      emittedInCycle_ = target;
    }
    for (const ParticleBurst& b : s.bursts) {
      double bt = static_cast<double>(b.time);
      // Half-open window: steps that share an edge fire a burst there once, and a burst at or past
      // the duration does not fire.
      if (bt >= t0 && bt < end && b.count > 0) emit(s, b.count, origin, rotation);
    }
    if (t1 < duration) {
      cycleTime_ = t1;
      return;
    }
    if (!s.loop) {
      emitting_ = false;
      cycleTime_ = duration;
      return;
    }
    // The rest of the step runs into the next cycle: with duration 1, a step from 0.8 to 1.3 ends
    // this cycle and covers 0 to 0.3 of the next.
    t1 -= duration;
    t0 = 0.0;
    cycleTime_ = 0.0;
    emittedInCycle_ = 0;
  }
  cycleTime_ = 0.0;
}

void ParticleEmitter::emit(const ParticleSettings& s, int n, glm::vec3 origin, const glm::quat& rotation) {
  emittedTotal_ += static_cast<size_t>(std::max(n, 0));
  const size_t cap = std::min(static_cast<size_t>(std::max(s.maxParticles, 0)), kHardCap);
  for (int k = 0; k < n && particles_.size() < cap; ++k) {
    glm::vec3 offset(0.0f);
    glm::vec3 dir(0.0f, 1.0f, 0.0f);
    switch (s.shape) {
      case EmitShape::Sphere:
      case EmitShape::Hemisphere: {
        // Uniform direction, then a radius that fills the ball evenly.
        float z = randomSigned();
        float a = random01() * kTwoPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = glm::vec3(r * std::cos(a), z, r * std::sin(a));
        if (s.shape == EmitShape::Hemisphere) dir.y = std::fabs(dir.y);
        // Volume grows with the cube of the radius, so a draw of 0.125 must land at half the
        // radius. The flat shapes take a square root instead, where 0.25 gives half.
        offset = dir * (s.shapeRadius * std::cbrt(random01()));
        break;
      }
      case EmitShape::Circle: {
        float a = random01() * kTwoPi;
        dir = glm::vec3(std::cos(a), 0.0f, std::sin(a));
        offset = dir * (s.shapeRadius * std::sqrt(random01()));
        break;
      }
      case EmitShape::Cone: {
        float a = random01() * kTwoPi;
        float rr = std::sqrt(random01());
        offset = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (s.shapeRadius * rr);
        // Spread grows toward the rim, like a nozzle.
        float tilt = glm::radians(std::clamp(s.coneAngle, 0.0f, 90.0f)) * rr;
        dir = glm::vec3(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
        break;
      }
    }
    Particle p;
    p.position = origin + rotation * offset;
    float speed = s.startSpeed * (1.0f + s.startSpeedSpread * randomSigned());
    p.velocity = rotation * dir * speed;
    p.size = std::max(0.0f, s.startSize * (1.0f + s.startSizeSpread * randomSigned()));
    particles_.push_back(p);
  }
}

void ParticleEmitter::appendInstances(const ParticleSettings& s, std::vector<ParticleInstance>& out) const {
  const float lifetime = atLeast(s.lifetime, 1e-3f);
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
    // With a start size of 0.4 and a factor of 0.5, halfway through life gives 0.4 * 0.75 = 0.3.
    float size = p.size * (1.0f + (s.endSizeFactor - 1.0f) * t);
    out.push_back(ParticleInstance{glm::vec4(p.position, size), glm::mix(s.startColor, s.endColor, t)});
  }
}

}  // namespace rp
