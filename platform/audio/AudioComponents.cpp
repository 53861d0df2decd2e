/*
 * Connects sound components to the shared audio device. Sources keep their own settings and get a
 * device voice on first play; from then on each setter also forwards its value. Listeners register
 * in file-wide lists that decide whether the device hears anything and from where. Once a frame
 * the system moves the hearing point, then the voices of playing spatial sources.
 */
#include "platform/audio/AudioComponents.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace rp {

namespace {
// Raw pointers, not owned: voice() adds a source when it gets its id, and the destructor must take
// it out or frame() would follow a dangling pointer.
std::vector<AudioSource*> g_voiced;          // sources holding a device voice
std::vector<AudioListener*> g_onListeners;   // enabled listeners, the latest last
int g_listeners = 0;                         // created and not yet destroyed
}  // namespace

// ---- AudioSource ----

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      volume_(o.volume_),
      blend_(o.blend_),
      maxDistance_(o.maxDistance_),
      mute_(o.mute_),
      loop_(o.loop_),
      playOnStart_(o.playOnStart_) {}

AudioSource::~AudioSource() {
  if (!id_) return;
  std::erase(g_voiced, this);
  if (AudioDevice* d = AudioDevice::ifOpen()) d->destroySource(id_);
}

// The device voice is made when first needed, so templates never hold one.
AudioDevice::SourceId AudioSource::voice() {
  if (!id_) {
    AudioDevice& d = AudioDevice::get();
    id_ = d.createSource();
    // Setters called before this point only stored their values, so the new voice needs them all
    // at once.
    pushAll(d);
    g_voiced.push_back(this);
  }
  return id_;
}

void AudioSource::pushAll(AudioDevice& d) {
  d.setClip(id_, clip_);
  d.setVolume(id_, volume_);
  d.setSpatialBlend(id_, blend_);
  d.setMaxDistance(id_, maxDistance_);
  d.setMute(id_, mute_);
  d.setLoop(id_, loop_);
}

void AudioSource::setClip(const Clip* clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  clip_ = clip;
  playing_ = false;  // a new clip stops the old one
  if (id_) AudioDevice::get().setClip(id_, clip_);
}

void AudioSource::setClip(int libraryIndex) {
  const ClipLibrary& lib = ClipLibrary::get();
  // Music without samples becomes a null clip, which play() ignores.
  if (libraryIndex == lib.musicIndex()) setClip(lib.music().samples.empty() ? nullptr : &lib.music());
  else setClip(lib.clip(libraryIndex));
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  if (id_) AudioDevice::get().setVolume(id_, v);
}

void AudioSource::setSpatialBlend(float b) {
  blend_ = b;
  if (id_) AudioDevice::get().setSpatialBlend(id_, b);
}

void AudioSource::setMaxDistance(float d) {
  maxDistance_ = d;
  if (id_) AudioDevice::get().setMaxDistance(id_, d);
}

void AudioSource::setMute(bool m) {
  mute_ = m;
  if (id_) AudioDevice::get().setMute(id_, m);
}

void AudioSource::setLoop(bool l) {
  loop_ = l;
  if (id_) AudioDevice::get().setLoop(id_, l);
}

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  AudioDevice& d = AudioDevice::get();
  const AudioDevice::SourceId id = voice();
  // Placed before it starts, so the first sound doesn't come from an old position.
  d.setPosition(id, object().position());
  d.play(id);
  playing_ = true;
  startedAt_ = object().engine().unscaledTime();
}

void AudioSource::stop() {
  playing_ = false;
  if (id_) AudioDevice::get().stop(id_);
}

// Worked out from the engine's unscaled time, without asking the device: a 2 s clip started at 10
// s reads as finished from 12 s, though playing_ stays set. A loop lasts until stop(), disabling
// or a clip change.
bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  if (loop_) return true;
  const double elapsed = object().engine().unscaledTime() - startedAt_;
  return elapsed < static_cast<double>(clip_->duration());
}

void AudioSource::onEnable() {
  if (playOnStart_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::fields(Fields& f) {
  // Copies refreshed on each call, because these three values are derived and have no plain member
  // to show.
  shownClip_ = clip_ ? clip_->index : -1;
  shownClipName_ = clip_ ? clip_->name : std::string();
  shownPlaying_ = isPlaying();
  f("clip", shownClip_);
  f("clipName", shownClipName_);
  f("volume", volume_);
  f("spatialBlend", blend_);
  f("maxDistance", maxDistance_);
  f("mute", mute_);
  f("loop", loop_);
  f("playOnStart", playOnStart_);
  f("playing", shownPlaying_);
}

// ---- AudioListener ----

void AudioListener::apply() {
  // With no listener created at all the device still hears; with one created but disabled it goes
  // silent.
  if (AudioDevice* d = AudioDevice::ifOpen()) d->setListenerEnabled(g_listeners == 0 || !g_onListeners.empty());
}

AudioListener::~AudioListener() {
  if (on_) std::erase(g_onListeners, this);
  if (counted_) --g_listeners;
  if (on_ || counted_) apply();
}

void AudioListener::onCreate() {
  // The flag makes each listener count once, matching the single decrement in its destructor.
  if (!counted_) {
    counted_ = true;
    ++g_listeners;
    apply();
  }
}

void AudioListener::onEnable() {
  if (!on_) {
    on_ = true;
    g_onListeners.push_back(this);
  }
  followObject();
  apply();
}

void AudioListener::onDisable() {
  if (on_) {
    on_ = false;
    std::erase(g_onListeners, this);
  }
  apply();
}

void AudioListener::followObject() {
  const Object& o = object();
  AudioDevice::get().setListener(o.position(), o.forward(), o.up());
}

// ---- AudioSystem ----

AudioSystem& AudioSystem::of(Engine& e) {
  if (AudioSystem* s = e.system<AudioSystem>()) return *s;
  return *e.addSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::frame(float /*dt*/) {
  // The listener enabled last wins; when it is disabled, the one before it takes over.
  if (!g_onListeners.empty()) g_onListeners.back()->followObject();
  AudioDevice* d = AudioDevice::ifOpen();
  if (!d) return;
  for (AudioSource* s : g_voiced)
    if (s->playing_ && s->blend_ > 0.0f && s->isActiveAndEnabled()) d->setPosition(s->id_, s->object().position());
}

}  // namespace rp
