#pragma once
// The game's sound clips and menu music, synthesised in code the first time they are asked for.
#include <cstdint>
#include <string>
#include <vector>

namespace rp {

// 16-bit mono PCM.
struct Clip {
  int index = -1;  // position in the clip library (kMusicIndex for the music)
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  bool loops = false;  // made to repeat without a seam

  float duration() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

class ClipLibrary {
 public:
  static constexpr int kClipCount = 26;
  static constexpr int kMusicIndex = kClipCount;
  static constexpr int kSampleRate = 44100;

  // The process's library, built on first use.
  static const ClipLibrary& get();

  // Clip `i` of the sound table (0 to kClipCount - 1), or nullptr outside it.
  const Clip* clip(int i) const;
  // Looping menu music.
  const Clip& music() const { return music_; }
  // By name ("ClipSplash1", ..., "Music"), or nullptr.
  const Clip* find(const std::string& name) const;
  int count() const { return kClipCount; }

 private:
  ClipLibrary();
  std::vector<Clip> clips_;
  Clip music_;
};

}  // namespace rp
