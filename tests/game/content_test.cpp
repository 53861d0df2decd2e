// What the game hands the engine at start-up: its sound table and music, and its sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Clips.h"
#include "scenes/SoundClips.h"
#include "support/SpriteChecks.h"

using namespace rp;

namespace {

// Takes the root mean square of the samples on a scale where full swing is 1, so a clip held at
// 16384 gives 0.5. The sum is a double because squares of 16-bit samples soon outgrow an int. An
// empty clip would divide zero by zero.
float rms(const Clip& c) {
  double sum = 0.0;
  for (int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(c.samples.size())) / 32768.0);
}

// Stays in raw sample units, up to 32768, unlike rms.
int peak(const Clip& c) {
  int p = 0;
  for (int16_t s : c.samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

// Energy in third-octave bands from 100 Hz up, summed over the clip and normalised: two clips that
// a player would hear as the same sound have nearly parallel vectors.
std::vector<float> bandSignature(const Clip& c) {
  // The top band lies at 100 * 2^(23/3), about 20.3 kHz, still below the 22.05 kHz that a 44100 Hz
  // clip can hold.
  constexpr int kN = 1024, kBands = 24;
  // Filled on the first call and kept for later ones, band after band, so entry b * kN + k is
  // sample k of band b.
  static std::vector<float> cosT, sinT;
  if (cosT.empty()) {
    for (int b = 0; b < kBands; ++b) {
      const float f = 100.0f * std::exp2(static_cast<float>(b) / 3.0f);
      for (int k = 0; k < kN; ++k) {
        // A Hann window fades each block to zero at its edges, so a tone that does not fit a whole
        // number of cycles spills less into distant bands.
        const float w = 0.5f - 0.5f * std::cos(6.2831853f * static_cast<float>(k) / kN);
        cosT.push_back(w * std::cos(6.2831853f * f * static_cast<float>(k) / 44100.0f));
        sinT.push_back(w * std::sin(6.2831853f * f * static_cast<float>(k) / 44100.0f));
      }
    }
  }
  std::vector<float> out(kBands, 0.0f);
  // Only whole blocks count: 4410 samples, a tenth of a second, give four blocks and drop the last
  // 314.
  for (size_t s0 = 0; s0 + kN <= c.samples.size(); s0 += kN)
    for (int b = 0; b < kBands; ++b) {
      float re = 0.0f, im = 0.0f;
      for (int k = 0; k < kN; ++k) {
        const float v = static_cast<float>(c.samples[s0 + k]) / 32768.0f;
        re += v * cosT[static_cast<size_t>(b * kN + k)];
        im += v * sinT[static_cast<size_t>(b * kN + k)];
      }
      // Adding the cosine and sine parts squared makes the energy independent of the wave's phase.
      out[static_cast<size_t>(b)] += re * re + im * im;
    }
  // At unit length loudness cancels out, and the dot product of two signatures is the cosine of
  // the angle between them. A silent clip would give NaN, which fails the comparison in the pair
  // test.
  float norm = 0.0f;
  for (float v : out) norm += v * v;
  norm = std::sqrt(norm);
  for (float& v : out) v /= norm;
  return out;
}

}  // namespace

TEST(GameClips, TableHasTwentySixAudibleShortClips) {
  const ClipLibrary& lib = ClipLibrary::get();
  ASSERT_EQ(lib.count(), 26);
  EXPECT_EQ(lib.clip(-1), nullptr);
  EXPECT_EQ(lib.clip(26), nullptr);
  std::set<std::string> names;
  for (int i = 0; i < lib.count(); ++i) {
    const Clip* c = lib.clip(i);
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(c->name);
    EXPECT_EQ(c->index, i);
    EXPECT_EQ(c->sampleRate, 44100);
    EXPECT_FALSE(c->loops);
    EXPECT_GE(c->duration(), 0.1f);
    EXPECT_LE(c->duration(), 2.0f);
    EXPECT_GT(rms(*c), 0.03f);
    EXPECT_GT(peak(*c), 16000);
    // Starts and ends at rest, so a restart does not click.
    EXPECT_LT(std::abs(c->samples.front()), 200);
    EXPECT_LT(std::abs(c->samples.back()), 200);
    // insert reports false for a repeated name, and a repeat would also make the lookup by name
    // ambiguous.
    EXPECT_TRUE(names.insert(c->name).second);
    EXPECT_EQ(lib.find(c->name), c);
  }
  // Spot checks on the order: a clip inserted among the others would shift those after it.
  EXPECT_EQ(lib.clip(0)->name, "ClipSplash1");
  EXPECT_EQ(lib.clip(17)->name, "ClipButtonForward");
  EXPECT_EQ(lib.clip(24)->name, "ClipChest");
  EXPECT_EQ(lib.clip(25)->name, "ClipGemCollected");
}

TEST(GameClips, EveryPairSoundsDifferent) {
  const ClipLibrary& lib = ClipLibrary::get();
  std::vector<std::vector<float>> sig;
  for (int i = 0; i < lib.count(); ++i) sig.push_back(bandSignature(*lib.clip(i)));
  for (int i = 0; i < lib.count(); ++i)
    for (int j = i + 1; j < lib.count(); ++j) {
      // No band is negative, so dot runs from 0 to 1; 0.98 is an angle of about 11 degrees.
      float dot = 0.0f;
      for (size_t b = 0; b < sig[0].size(); ++b) dot += sig[static_cast<size_t>(i)][b] * sig[static_cast<size_t>(j)][b];
      EXPECT_LT(dot, 0.98f) << lib.clip(i)->name << " and " << lib.clip(j)->name << " have the same spectrum";
      EXPECT_NE(lib.clip(i)->samples, lib.clip(j)->samples);
    }
}

TEST(GameClips, MusicLoopsWithoutASeam) {
  const Clip& m = ClipLibrary::get().music();
  EXPECT_EQ(m.index, scenes::kMusicClip);
  EXPECT_TRUE(m.loops);
  EXPECT_GE(m.duration(), 8.0f);
  EXPECT_LE(m.duration(), 16.0f);
  EXPECT_GT(rms(m), 0.05f);
  // Across the loop point the wave moves no more than it does anywhere else.
  int largestStep = 0;
  // Steps between neighbouring samples set the limit, since on looping the first sample follows
  // the last.
  for (size_t i = 1; i < m.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(m.samples[i] - m.samples[i - 1]));
  EXPECT_LE(std::abs(m.samples.front() - m.samples.back()), largestStep);
  // Not one note held for fifteen seconds: the level changes from beat to beat.
  const size_t beat = static_cast<size_t>(44100.0f * 60.0f / 128.0f);
  // Holds the distinct loudness steps, each 200 units of mean absolute sample wide: means of 1000
  // and 1150 both land in step 5.
  std::set<int> levels;
  for (size_t s = 0; s + beat <= m.samples.size(); s += beat / 2) {
    double sum = 0.0;
    for (size_t k = s; k < s + beat / 2; ++k) sum += std::abs(m.samples[k]);
    levels.insert(static_cast<int>(sum / static_cast<double>(beat / 2) / 200.0));
  }
  EXPECT_GT(levels.size(), 4u);
}

TEST(GameSprites, AllThereAndDistinctFromEachOtherAndFromTheEngines) {
  expectPaintedAndDistinct({"white", "panel", "button", "frame", "music_on", "music_off", "sound_on", "sound_off",
                            "pause", "play", "retry", "next", "home", "bar_bg", "bar_fill", "goal_marker", "gem",
                            "star", "badge", "tick", "chest", "portrait", "padlock", "joystick_ring", "joystick_knob",
                            "wheel_face", "wheel_hub", "wheel_dot"});
}
