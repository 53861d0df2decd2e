#pragma once
// Sound output over OpenAL Soft: sources that play clips flat or positionally, one listener, and a
// record of every play for tests.
//
// The device opens the system's default output. Without one it falls back to OpenAL Soft's null
// output, then to a loopback device it drives itself, and last to no output at all; every call
// works the same in all four cases and the play record is always kept.
//
// Positions are in world units with x right, y up and z forward (the game's frame); OpenAL looks
// down -z, so z is mirrored on the way in.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Clips.h"
#include "platform/math/Math.h"

namespace rp {

struct PlayRecord {
  int source = 0;  // AudioDevice source id
  int clip = -1;   // Clip::index
  std::string clipName;
  float volume = 1.0f;
  float spatialBlend = 0.0f;
  Vec3 position{0.0f};
  float maxDistance = 0.0f;
  bool muted = false;
  bool listenerEnabled = true;
  bool loop = false;
};

class AudioDevice {
 public:
  using SourceId = int;  // 0 is no source

  enum class Output { Default, Null, Loopback, None };

  // The process's device, opened on first use.
  static AudioDevice& get();
  // The process's device, or nullptr once it has been closed at exit (for late destructors).
  static AudioDevice* ifOpen();
  // A separate device without any output (tests of the silent path).
  static std::unique_ptr<AudioDevice> silent();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Output output() const { return output_; }
  // An OpenAL context exists (any output but None).
  bool hasContext() const { return context_ != nullptr; }
  const std::string& outputName() const { return outputName_; }

  SourceId createSource();
  void destroySource(SourceId id);

  // A clip change stops the source. The clip must outlive the device's use of it (library clips do).
  void setClip(SourceId id, const Clip* clip);
  void setVolume(SourceId id, float volume);            // 0..1
  void setSpatialBlend(SourceId id, float blend);       // 0 flat .. 1 positional
  void setPosition(SourceId id, Vec3 worldPosition);
  void setMaxDistance(SourceId id, float distance);     // linear fall-off to silence there
  void setMute(SourceId id, bool mute);
  void setLoop(SourceId id, bool loop);
  // Plays the clip from its beginning (a playing source restarts) and appends to the play record.
  void play(SourceId id);
  void stop(SourceId id);
  bool isPlaying(SourceId id) const;

  const Clip* clip(SourceId id) const;
  float volume(SourceId id) const;
  float spatialBlend(SourceId id) const;
  Vec3 position(SourceId id) const;
  float maxDistance(SourceId id) const;
  bool muted(SourceId id) const;
  bool looping(SourceId id) const;

  // Listener pose in world space; `forward` and `up` need not be unit length.
  void setListener(Vec3 position, Vec3 forward, Vec3 up);
  // Off silences everything (listener gain 0).
  void setListenerEnabled(bool on);
  bool listenerEnabled() const { return listenerEnabled_; }
  Vec3 listenerPosition() const { return listenerPos_; }
  // The distance fall-off of a positional sound at `at` heard up to `maxDistance`, where the
  // listener stands now: 1 up close, then linear down to 0 at the max distance.
  float distanceGain(Vec3 at, float maxDistance) const;

  const std::vector<PlayRecord>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }

  // OpenAL names behind a source, for tests that check what was handed to the library
  // (0 without a context). Each source has a flat and a positional voice, mixed by the blend.
  unsigned alFlatVoice(SourceId id) const;
  unsigned alPositionalVoice(SourceId id) const;

  static constexpr size_t kMaxRecords = 100000;

 private:
  struct Source {
    bool used = false;
    unsigned flat = 0, spatial = 0;  // OpenAL sources, 0 when none could be made
    const Clip* clip = nullptr;
    float volume = 1.0f;
    float blend = 0.0f;
    Vec3 position{0.0f};
    float maxDistance = 500.0f;
    bool mute = false;
    bool loop = false;
    bool playing = false;  // without a context: started and not stopped
    std::chrono::steady_clock::time_point started;
  };

  explicit AudioDevice(bool withOutput);
  void open();
  Source* find(SourceId id);
  const Source* find(SourceId id) const;
  unsigned bufferFor(const Clip* clip);
  void applyGains(const Source& s);
  void applyDistance(const Source& s);
  void pump() const;

  bool processDevice_ = false;
  Output output_ = Output::None;
  std::string outputName_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void* renderSamples_ = nullptr;  // loopback render entry point
  mutable std::chrono::steady_clock::time_point lastPump_;
  mutable std::vector<int16_t> pumpScratch_;
  std::vector<Source> sources_;
  std::vector<SourceId> free_;
  std::unordered_map<const Clip*, unsigned> buffers_;
  bool listenerEnabled_ = true;
  Vec3 listenerPos_{0.0f};
  std::vector<PlayRecord> plays_;
};

}  // namespace rp
