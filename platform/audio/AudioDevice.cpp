/*
 * Gives each source two OpenAL voices, one fixed to the listener and one placed in the world, and
 * blends them by gain. The source setters store a value in the source's slot first and pass it to
 * OpenAL only if the slot has voices, so the getters, the play record and a source without voices
 * all work from the stored copy. Opening tries the outputs in turn and sets device_ and context_
 * only once a context is current; a null context_ is what the rest checks before touching the
 * library.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace rp {

namespace {

// The loopback device is opened at this rate, and pump() turns elapsed seconds into frames with
// it, so both must use the same number.
constexpr int kLoopbackRate = 22050;
// Raised when the process's device is destroyed. A plain bool has no destructor, so objects that
// die later at exit can still read it.
bool g_deviceGone = false;

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// The game's frame has z forward; OpenAL's has z backward.
void alVec(ALenum param, ALuint src, Vec3 v) { alSource3f(src, param, v.x, v.y, -v.z); }

}  // namespace

AudioDevice& AudioDevice::get() {
  static AudioDevice device(true);
  return device;
}

// The constructor is private, so std::make_unique could not call it.
std::unique_ptr<AudioDevice> AudioDevice::silent() { return std::unique_ptr<AudioDevice>(new AudioDevice(false)); }

AudioDevice::AudioDevice(bool withOutput) : processDevice_(withOutput) {
  if (withOutput) open();
}

void AudioDevice::open() {
  // Asked for silence (headless runs, CI): nothing worth a log line.
  const char* asked = std::getenv("ALSOFT_DRIVERS");
  // Read before the fallback below sets the same variable itself; afterwards a requested null
  // output and a forced one would look alike.
  bool askedNull = asked && std::strcmp(asked, "null") == 0;
  // 1. the system's default output
  ALCdevice* d = alcOpenDevice(nullptr);
  Output kind = Output::Default;
  if (!d) {
    // 2. the null output. OpenAL Soft reads its driver list once, so this only helps when nothing
    // has asked it for a device before; the loopback below covers the rest.
    setenv("ALSOFT_DRIVERS", "null", 1);
    d = alcOpenDevice(nullptr);
    kind = Output::Null;
  }
  ALCcontext* c = nullptr;
  if (d) {
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    outputName_ = name ? name : "";
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Also catches a run started with the variable already at "null", where the first open
    // succeeds and kind would otherwise stay Default.
    if (drivers && std::strcmp(drivers, "null") == 0) kind = Output::Null;
    c = alcCreateContext(d, nullptr);
    // Closing the device and clearing d sends a failed context on to the loopback attempt, just
    // like a device that never opened.
    if (!c) {
      alcCloseDevice(d);
      d = nullptr;
    }
  }
  if (!d && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    // 3. a device that only mixes when asked: the scene still has real sources and states.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (openLoopback && renderSamples_) d = openLoopback(nullptr);
    if (d) {
      // Stereo 16-bit frames, which is the layout pump() sizes its scratch buffer for. The list is
      // name and value pairs ended by 0.
      const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                              ALC_FREQUENCY,            kLoopbackRate,   0};
      c = alcCreateContext(d, attrs);
      if (!c) {
        alcCloseDevice(d);
        d = nullptr;
      }
    }
    kind = Output::Loopback;
    outputName_ = "loopback";
  }
  // Here d and c are either both set or both null. The context goes before the device, because
  // OpenAL will not close a device that still has one.
  if (!d || !c || !alcMakeContextCurrent(c)) {
    if (c) alcDestroyContext(c);
    if (d) alcCloseDevice(d);
    output_ = Output::None;
    outputName_.clear();
    log("audio: no sound output could be opened; running without sound");
    return;
  }
  device_ = d;
  context_ = c;
  output_ = kind;
  // Without this start value the first pump() would measure from the clock's epoch.
  lastPump_ = std::chrono::steady_clock::now();
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, 1.0f);
  if (kind == Output::Null && !askedNull) log("audio: no sound device; using the null output");
  if (kind == Output::Loopback) log("audio: no sound device; mixing to nowhere");
}

AudioDevice::~AudioDevice() {
  // Destroying a silent() device must not raise the flag, or ifOpen() would give up the process's
  // device while it is still alive.
  if (processDevice_) g_deviceGone = true;
  if (!context_) return;
  for (Source& s : sources_) {
    if (s.flat) alDeleteSources(1, &s.flat);
    if (s.spatial) alDeleteSources(1, &s.spatial);
  }
  // Buffers go after the sources, as OpenAL refuses to delete one that is still attached. An entry
  // may be 0 for a clip that failed to upload; deleting name 0 does nothing.
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

// Opens the device if nothing has done so yet. Once it has been destroyed, get() would return a
// reference to a dead object, hence the flag.
AudioDevice* AudioDevice::ifOpen() { return g_deviceGone ? nullptr : &get(); }

AudioDevice::Source* AudioDevice::find(SourceId id) {
  // Ids are the slot index plus one, so 0 can mean no source: with three slots, ids 1 to 3 reach
  // slots 0 to 2 and id 4 gives nullptr.
  if (id <= 0 || static_cast<size_t>(id) > sources_.size()) return nullptr;
  Source& s = sources_[static_cast<size_t>(id - 1)];
  return s.used ? &s : nullptr;
}

const AudioDevice::Source* AudioDevice::find(SourceId id) const {
  return const_cast<AudioDevice*>(this)->find(id);
}

AudioDevice::SourceId AudioDevice::createSource() {
  SourceId id;
  // The id freed last is used first, so a caller must forget an id it has destroyed: it may soon
  // name another source. Growing sources_ can move the slots, so a pointer from find() must not be
  // kept across this call.
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    sources_.emplace_back();
    id = static_cast<SourceId>(sources_.size());
  }
  Source& s = sources_[static_cast<size_t>(id - 1)];
  s = Source{};
  s.used = true;
  if (context_) {
    // Clears any error left by an earlier call, so that the check below sees only that of
    // alGenSources.
    alGetError();
    ALuint voices[2] = {0, 0};
    alGenSources(2, voices);
    // alGenSources makes both voices or none, which is why the other methods test s.flat alone
    // before using the pair.
    if (alGetError() == AL_NO_ERROR) {
      s.flat = voices[0];
      s.spatial = voices[1];
      // The flat voice sits on the listener and never fades.
      alSourcei(s.flat, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s.flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(s.flat, AL_ROLLOFF_FACTOR, 0.0f);
      alSourcei(s.spatial, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcef(s.spatial, AL_ROLLOFF_FACTOR, 1.0f);
      alVec(AL_POSITION, s.spatial, s.position);
      applyDistance(s);
      applyGains(s);
    }
    // Out of OpenAL sources: this one carries on without a voice.
  }
  return id;
}

void AudioDevice::destroySource(SourceId id) {
  Source* s = find(id);
  // A destroyed id is no longer found, so destroying it twice in a row cannot put it on the free
  // list twice and give one slot to two sources.
  if (!s) return;
  if (s->flat) alDeleteSources(1, &s->flat);
  if (s->spatial) alDeleteSources(1, &s->spatial);
  *s = Source{};
  free_.push_back(id);
}

// Uploads a clip once and shares the buffer among all sources that play it. The key is the clip's
// address, so a clip must neither move nor change its samples after its first use. Returns 0,
// which OpenAL takes as no buffer, for a null or empty clip or without a context.
unsigned AudioDevice::bufferFor(const Clip* clip) {
  if (!clip || clip->samples.empty() || !context_) return 0;
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (b) alDeleteBuffers(1, &b);
    b = 0;
  }
  // A failed upload is stored as 0 too, so it is not tried again each time the clip is set.
  buffers_[clip] = b;
  return b;
}

void AudioDevice::applyGains(const Source& s) {
  if (!s.flat) return;
  const float v = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  const float blend = std::clamp(s.blend, 0.0f, 1.0f);
  alSourcef(s.flat, AL_GAIN, v * (1.0f - blend));
  alSourcef(s.spatial, AL_GAIN, v * blend);
}

namespace {
// Full volume up to the reference distance, then a straight line down to silence at the max.
float maxDistanceOf(float d) { return std::max(d, 0.01f); }
// A max of 500 gives a reference of 1, a max of 0.5 gives 0.25. The half keeps the reference below
// the max, so distanceGain() never divides by zero.
float referenceDistanceOf(float maxD) { return std::min(1.0f, maxD * 0.5f); }
}  // namespace

void AudioDevice::applyDistance(const Source& s) {
  if (!s.spatial) return;
  const float maxD = maxDistanceOf(s.maxDistance);
  alSourcef(s.spatial, AL_REFERENCE_DISTANCE, referenceDistanceOf(maxD));
  alSourcef(s.spatial, AL_MAX_DISTANCE, maxD);
}

// Worked out from the stored listener position, so it needs no context. With a max of 11 the
// reference is 1, and a sound 6 away gets 1 - 5 / 10 = 0.5.
float AudioDevice::distanceGain(Vec3 at, float maxDistance) const {
  const float maxD = maxDistanceOf(maxDistance), ref = referenceDistanceOf(maxD);
  const float d = std::clamp(distance(at, listenerPos_), ref, maxD);
  // OpenAL's linear clamped model with a roll-off of 1.
  return 1.0f - (d - ref) / (maxD - ref);
}

void AudioDevice::setClip(SourceId id, const Clip* clip) {
  Source* s = find(id);
  // Setting the clip it already has returns early and so does not interrupt a playing source.
  if (!s || s->clip == clip) return;
  s->clip = clip;
  s->playing = false;
  if (s->flat) {
    const ALuint voices[2] = {s->flat, s->spatial};
    // OpenAL rejects a buffer change on a playing source, so both voices stop first.
    alSourceStopv(2, voices);
    const ALuint b = bufferFor(clip);
    alSourcei(s->flat, AL_BUFFER, static_cast<ALint>(b));
    alSourcei(s->spatial, AL_BUFFER, static_cast<ALint>(b));
  }
}

void AudioDevice::setVolume(SourceId id, float volume) {
  if (Source* s = find(id)) {
    s->volume = volume;
    applyGains(*s);
  }
}

void AudioDevice::setSpatialBlend(SourceId id, float blend) {
  if (Source* s = find(id)) {
    s->blend = blend;
    applyGains(*s);
  }
}

void AudioDevice::setPosition(SourceId id, Vec3 p) {
  if (Source* s = find(id)) {
    s->position = p;
    if (s->spatial) alVec(AL_POSITION, s->spatial, p);
  }
}

void AudioDevice::setMaxDistance(SourceId id, float distance) {
  if (Source* s = find(id)) {
    s->maxDistance = distance;
    applyDistance(*s);
  }
}

void AudioDevice::setMute(SourceId id, bool mute) {
  if (Source* s = find(id)) {
    s->mute = mute;
    applyGains(*s);
  }
}

void AudioDevice::setLoop(SourceId id, bool loop) {
  if (Source* s = find(id)) {
    s->loop = loop;
    if (s->flat) {
      alSourcei(s->flat, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      alSourcei(s->spatial, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
}

void AudioDevice::play(SourceId id) {
  Source* s = find(id);
  if (!s || !s->clip) return;
  // Drops the older half when full, so the costly erase from the front comes once in 50000 plays
  // rather than at each one.
  if (plays_.size() >= kMaxRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxRecords / 2);
  PlayRecord r;
  r.source = id;
  r.clip = s->clip->index;
  r.clipName = s->clip->name;
  r.volume = s->volume;
  r.spatialBlend = s->blend;
  r.position = s->position;
  r.maxDistance = s->maxDistance;
  r.muted = s->mute;
  r.listenerEnabled = listenerEnabled_;
  r.loop = s->loop;
  plays_.push_back(std::move(r));

  // The flag and the start time answer isPlaying() for a source without voices; with voices,
  // OpenAL's own state is asked.
  s->playing = true;
  s->started = std::chrono::steady_clock::now();
  if (s->flat) {
    // Both voices start on the same sample, so the blend mixes one sound, not two.
    const ALuint voices[2] = {s->flat, s->spatial};
    alSourceStopv(2, voices);
    alSourcePlayv(2, voices);
  }
}

void AudioDevice::stop(SourceId id) {
  Source* s = find(id);
  if (!s) return;
  s->playing = false;
  if (s->flat) {
    const ALuint voices[2] = {s->flat, s->spatial};
    alSourceStopv(2, voices);
  }
}

bool AudioDevice::isPlaying(SourceId id) const {
  const Source* s = find(id);
  if (!s) return false;
  // Both voices start and stop together, so the flat one speaks for the pair. On the loopback
  // device time stands still until pump() mixes, so without that call a clip would never end.
  if (s->flat) {
    pump();
    ALint state = AL_STOPPED;
    alGetSourcei(s->flat, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (!s->playing || !s->clip) return false;
  if (s->loop) return true;
  const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - s->started).count();
  return elapsed < s->clip->duration();
}

// The loopback device mixes only when asked: mix the wall-clock time gone by, as a sound card would.
void AudioDevice::pump() const {
  if (output_ != Output::Loopback) return;
  const auto now = std::chrono::steady_clock::now();
  float elapsed = std::chrono::duration<float>(now - lastPump_).count();
  lastPump_ = now;
  // A gap of more than half a second is cut short, which bounds the mixing done in one call to
  // 11025 frames, or 22050 values in the scratch buffer.
  elapsed = std::min(elapsed, 0.5f);
  const int frames = static_cast<int>(elapsed * static_cast<float>(kLoopbackRate));
  if (frames <= 0) return;
  pumpScratch_.resize(static_cast<size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(dev(device_), pumpScratch_.data(), frames);
}

const Clip* AudioDevice::clip(SourceId id) const {
  const Source* s = find(id);
  return s ? s->clip : nullptr;
}
float AudioDevice::volume(SourceId id) const {
  const Source* s = find(id);
  return s ? s->volume : 0.0f;
}
float AudioDevice::spatialBlend(SourceId id) const {
  const Source* s = find(id);
  return s ? s->blend : 0.0f;
}
Vec3 AudioDevice::position(SourceId id) const {
  const Source* s = find(id);
  return s ? s->position : Vec3(0.0f);
}
float AudioDevice::maxDistance(SourceId id) const {
  const Source* s = find(id);
  return s ? s->maxDistance : 0.0f;
}
bool AudioDevice::muted(SourceId id) const {
  const Source* s = find(id);
  return s && s->mute;
}
bool AudioDevice::looping(SourceId id) const {
  const Source* s = find(id);
  return s && s->loop;
}

void AudioDevice::setListener(Vec3 position, Vec3 forward, Vec3 up) {
  // Stored even without a context, because distanceGain() reads it.
  listenerPos_ = position;
  if (!context_) return;
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::setListenerEnabled(bool on) {
  listenerEnabled_ = on;
  // The listener's gain scales every voice, flat ones included, and leaves the sources' own gains
  // as they are.
  if (context_) alListenerf(AL_GAIN, on ? 1.0f : 0.0f);
}

unsigned AudioDevice::alFlatVoice(SourceId id) const {
  const Source* s = find(id);
  return s ? s->flat : 0;
}

unsigned AudioDevice::alPositionalVoice(SourceId id) const {
  const Source* s = find(id);
  return s ? s->spatial : 0;
}

}  // namespace rp
