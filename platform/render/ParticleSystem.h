#pragma once
// A particle effect on an object: the settings are public fields, the simulation runs in the
// render system's frame step with scaled time (so it freezes at time scale 0).
#include "platform/core/Object.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderComponents.h"

namespace rp {

class ParticleSystem : public Component, public ParticleSettings {
  RP_COMPONENT(ParticleSystem)
 public:
  bool playOnEnable = true;

  ParticleSystem();
  ParticleSystem(const ParticleSystem& o);
  ~ParticleSystem() override { Registry<ParticleSystem>::remove(this); }

  void onEnable() override;
  void onDisable() override;
  void fields(Fields& f) override;

  void play() { emitter_.play(); }
  void stop() { emitter_.stop(); }
  void clear() { emitter_.clear(); }
  bool isPlaying() const { return emitter_.isEmitting(); }
  // Still emitting, or particles still out.
  bool isAlive() const { return emitter_.isAlive(); }
  size_t particleCount() const { return emitter_.count(); }

  // Called by the render system; emits at the object's world position and rotation.
  void simulate(float dt);
  const ParticleEmitter& emitter() const { return emitter_; }

 private:
  ParticleEmitter emitter_;
};

}  // namespace rp
