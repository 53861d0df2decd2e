#pragma once
// Scene components over the audio device: a sound source on an object, and the scene's listener.
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace rp {

// Plays one clip at a time, flat or at its object's world position. Settings apply at once, also
// to a sound that is playing. Disabling the component (or its object) stops it.
class AudioSource : public Component {
  RP_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  // A copy takes the settings, not the voice or what is playing.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  const Clip* clip() const { return clip_; }
  void setClip(const Clip* clip);
  // A clip of the library by index (its musicIndex() for the music); -1 or an unknown index: none.
  void setClip(int libraryIndex);
  float volume() const { return volume_; }
  void setVolume(float v);
  // 0 flat, 1 fully positional.
  float spatialBlend() const { return blend_; }
  void setSpatialBlend(float b);
  // Beyond this distance from the listener a positional sound is silent; it fades linearly up to it.
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float d);
  bool mute() const { return mute_; }
  void setMute(bool m);
  bool loop() const { return loop_; }
  void setLoop(bool l);
  // Starts playing whenever the component becomes enabled on an active object.
  bool playOnStart() const { return playOnStart_; }
  void setPlayOnStart(bool p) { playOnStart_ = p; }

  // From the clip's beginning, dropping whatever this source was playing. Nothing happens without a
  // clip or while the component or its object is off.
  void play();
  void stop();
  // By the engine's unscaled clock, so the answer is the same on every run.
  bool isPlaying() const;
  AudioDevice::SourceId sourceId() const { return id_; }

  void onEnable() override;
  void onDisable() override;
  void fields(Fields& f) override;

 private:
  friend class AudioSystem;
  AudioDevice::SourceId voice();
  void pushAll(AudioDevice& d);

  AudioDevice::SourceId id_ = 0;
  const Clip* clip_ = nullptr;
  float volume_ = 1.0f;
  float blend_ = 0.0f;
  float maxDistance_ = 500.0f;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnStart_ = false;
  bool playing_ = false;
  double startedAt_ = 0.0;
  // What the scene dump shows.
  int shownClip_ = -1;
  std::string shownClipName_;
  bool shownPlaying_ = false;
};

// The scene's ears: follows its object. While the scene has listeners and none of them is enabled,
// nothing is heard (a scene without any listener is heard as before).
class AudioListener : public Component {
  RP_COMPONENT(AudioListener)

 public:
  AudioListener() = default;
  AudioListener(const AudioListener& o) : Component(o) {}
  ~AudioListener() override;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  void followObject();
  static void apply();

  bool counted_ = false;  // among the created listeners
  bool on_ = false;       // among the enabled listeners
};

// After the every-frame steps, moves the positional sounds that are playing and the listener to
// where their objects are now.
class AudioSystem final : public EngineSystem {
 public:
  // The engine's audio system; installed on first use if the engine has none.
  static AudioSystem& of(Engine& e);
  void frame(float dt) override;
};

}  // namespace rp
