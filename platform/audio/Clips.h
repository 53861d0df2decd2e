#pragma once
// The sound table: the clips a game hands over at start-up, made the first time they are asked for.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rp {

// 16-bit mono PCM.
struct Clip {
  int index = -1;  // position in the clip library (the library's musicIndex() for the music)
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
  static constexpr int kSampleRate = 44100;

  // A named clip and how to make it (its index and name are set by the library).
  struct Entry {
    std::string name;
    std::function<Clip()> make;
  };
  // Hands over the game's sound table: entry i becomes clip i, and the looping music comes after
  // them (index musicIndex()). Once, before any clip is used; a later table is refused and logged,
  // as sources may already hold clips of the first.
  static void install(std::vector<Entry> clips, Entry music);
  static bool installed();
  // A file to keep the made clips in: read back when it matches this program and table, else
  // made (on several threads) and written there. Before the first use; without it nothing is kept.
  static void useCache(std::string path);

  // The process's library, made on first use from the installed table (empty without one).
  static const ClipLibrary& get();

  // Clip `i` of the sound table (0 to count() - 1), or nullptr outside it.
  const Clip* clip(int i) const;
  // The looping music.
  const Clip& music() const { return music_; }
  // By name (the music's too), or nullptr.
  const Clip* find(const std::string& name) const;
  int count() const { return static_cast<int>(clips_.size()); }
  int musicIndex() const { return count(); }

 private:
  ClipLibrary();
  std::vector<Clip> clips_;
  Clip music_;
};

}  // namespace rp
