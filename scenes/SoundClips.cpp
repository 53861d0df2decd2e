// The game's sounds: the 26 clips of the sound table, in the order the game's clip indexes name
// them, and the looping music, each a recipe for the engine's synthesiser.
#include "scenes/SoundClips.h"

#include <functional>
#include <utility>

#include "platform/audio/Clips.h"
#include "platform/audio/Synth.h"

namespace scenes {

namespace {

using namespace rp::synth;

// Lengths and the decay are in seconds, the from/to pairs in hertz. `length` has to stay above
// 0.2, because splash() scatters its drops over length - 0.2 seconds.
struct SplashShape {
  float length, lpFrom, lpTo, noiseDecay, bloopFrom, bloopTo, bloopLength;
  int drops;
  uint32_t seed;
};

// Layers three things from time zero: noise whose cutoff slides from lpFrom to lpTo, a tone
// gliding from bloopFrom to bloopTo, and scattered droplets. The one seed drives both the noise
// and the droplets, so changing it alters both.
Buf splash(const SplashShape& s) {
  Buf b = makeBuf(s.length);
  Rng rng(s.seed);
  addNoise(b, {.length = s.length, .fc0 = s.lpFrom, .fc1 = s.lpTo, .q = 0.9f, .amp = 0.9f,
               .env = {0.004f, s.noiseDecay, 0.05f}, .seed = s.seed});
  addTone(b, {.length = s.bloopLength, .f0 = s.bloopFrom, .f1 = s.bloopTo, .amp = 0.6f,
              .env = {0.002f, s.bloopLength * 0.5f, 0.01f}});
  for (int k = 0; k < s.drops; ++k) {
    // The first 0.08 s stays free for the impact. In the 0.45 s splash a draw of 0.5 puts a drop
    // at 0.08 + 0.5 * 0.25 = 0.205 s. Time and pitch are drawn in separate statements, which fixes
    // the order of the draws for a given seed.
    const float at = 0.08f + rng.unit() * (s.length - 0.2f);
    const float f = rng.range(900.0f, 2200.0f);
    addTone(b, {.start = at, .length = 0.04f, .f0 = f, .f1 = f * 1.6f, .amp = 0.25f, .env = {0.001f, 0.012f, 0.005f}});
  }
  return b;
}

// Notes are MIDI numbers, one every `step` seconds. A noteLength longer than the step makes
// neighbours overlap. `total` has to exceed (count - 1) * step, or the last note has no time left.
Buf arpeggio(const std::vector<float>& notes, float step, float noteLength, Wave wave, float duty, float decay,
             float total) {
  Buf b = makeBuf(total);
  for (size_t i = 0; i < notes.size(); ++i) {
    const float at = static_cast<float>(i) * step;
    // The last note ignores noteLength and rings to the end of the buffer: with five notes 0.09 s
    // apart and a total of 0.7, it starts at 0.36 and lasts 0.34 s.
    addTone(b, {.start = at, .length = i + 1 == notes.size() ? total - at : noteLength, .f0 = midiHz(notes[i]),
                .wave = wave, .duty = duty, .amp = 0.35f, .env = {0.003f, decay, 0.03f}});
  }
  return b;
}

Buf powerUp4() {
  return arpeggio({72.0f, 76.0f, 79.0f, 84.0f, 88.0f}, 0.09f, 0.16f, Wave::Square, 0.25f, 0.12f, 0.7f);
}

Buf powerUp5() {
  Buf b = arpeggio({79.0f, 74.0f, 79.0f, 83.0f, 86.0f}, 0.1f, 0.2f, Wave::Triangle, 0.5f, 0.1f, 0.8f);
  // The bell is timed to the fifth note, at 4 * 0.1 = 0.4 s, and sits an octave above it (98
  // against 86). A change of step has to move it too.
  addBell(b, 0.4f, midiHz(98.0f), 0.15f, 0.15f);
  return b;
}

// A tone dropping from 130 to 42 Hz gives the blow and noise with a closing cutoff its rumble;
// three rising bells follow at 0.15, 0.22 and 0.29 s, while the rumble still sounds.
Buf powerUp6() {
  Buf b = makeBuf(0.9f);
  addTone(b, {.length = 0.6f, .f0 = 130.0f, .f1 = 42.0f, .amp = 1.0f, .env = {0.002f, 0.18f, 0.05f}});
  addNoise(b, {.length = 0.8f, .fc0 = 2500.0f, .fc1 = 150.0f, .amp = 0.5f, .env = {0.003f, 0.2f, 0.1f}, .seed = 61});
  const float sparkle[] = {96.0f, 100.0f, 103.0f};
  for (int i = 0; i < 3; ++i) addBell(b, 0.15f + 0.07f * static_cast<float>(i), midiHz(sparkle[i]), 0.12f, 0.15f);
  return b;
}

Buf freeze() {
  Buf b = makeBuf(1.2f);
  const float shimmer[] = {2637.0f, 3136.0f, 3520.0f, 4186.0f, 4699.0f};
  for (int i = 0; i < 5; ++i) {
    const float at = 0.06f * static_cast<float>(i);
    // Each partial starts 0.06 s after the one before but is cut to 1.2 - at, so all five end with
    // the buffer. Their tremolo runs at 11 to 15 Hz, one rate each, so the pulses drift apart and
    // shimmer.
    addTone(b, {.start = at, .length = 1.2f - at, .f0 = shimmer[i], .f1 = shimmer[i] * 0.7f, .amp = 0.2f,
                .env = {0.01f, 0.4f, 0.1f}, .tremHz = 11.0f + static_cast<float>(i), .tremDepth = 0.6f});
  }
  addNoise(b, {.length = 1.0f, .pass = Pass::High, .fc0 = 5000.0f, .amp = 0.3f, .env = {0.05f, 0.3f, 0.1f},
               .seed = 41});
  addTone(b, {.length = 0.7f, .f0 = 1500.0f, .f1 = 400.0f, .amp = 0.3f, .env = {0.01f, 0.25f, 0.05f}});
  return b;
}

// `k` indexes the three six-entry arrays unchecked, so it has to be 0 to 5, as the clip table
// passes. A seventh tap needs an entry in each array as well as in the table.
Buf iceTap(int k) {
  const float freq[] = {1800.0f, 2500.0f, 3200.0f, 4100.0f, 5200.0f, 6400.0f};
  const float decay[] = {0.012f, 0.009f, 0.015f, 0.007f, 0.011f, 0.006f};
  const float length[] = {0.16f, 0.2f, 0.24f, 0.18f, 0.22f, 0.28f};
  // One to three echoes follow the main crack: k = 0 to 5 gives 1, 2, 3, 1, 2, 3.
  const int extra = 1 + k % 3;
  Buf b = makeBuf(length[k]);
  // Seeds lie 17 apart while the echoes add at most 3, so no two cracks among the six taps share
  // one: tap 0 uses 100 and 101, tap 1 uses 117 to 119.
  const uint32_t seed = 100u + static_cast<uint32_t>(k) * 17u;
  addCrack(b, 0.0f, freq[k], 1.0f, decay[k], seed);
  for (int j = 1; j <= extra; ++j) {
    const float fj = static_cast<float>(j);
    // Echoes come later, higher and weaker. For k = 2 they fall at 0.026, 0.044 and 0.062 s, at
    // 3936, 4672 and 5408 Hz, with levels 0.55, 0.275 and 0.183.
    addCrack(b, 0.018f * fj + 0.004f * static_cast<float>(k), freq[k] * (1.0f + 0.23f * fj), 0.55f / fj,
             decay[k] * 0.8f, seed + static_cast<uint32_t>(j));
  }
  addBell(b, 0.002f, freq[k] * 1.5f, 0.15f, 0.05f);
  addTone(b, {.length = 0.06f, .f0 = freq[k] / 8.0f, .amp = 0.3f, .env = {0.0005f, 0.012f, 0.005f}});
  return b;
}

Buf magnet() {
  Buf b = makeBuf(1.4f);
  const Tone low{.length = 1.4f, .f0 = 110.0f, .f1 = 130.0f, .wave = Wave::Saw, .amp = 0.35f,
                 .env = {0.08f, 0.0f, 0.25f}, .tremHz = 9.0f, .tremDepth = 0.5f};
  addTone(b, low);
  // The other two voices are copies of `low`, so they keep its length, envelope and 9 Hz tremolo
  // and the hum throbs as one. This one is a fifth above (165 / 110 = 1.5), the next an octave
  // below.
  Tone fifth = low;
  fifth.f0 = 165.0f;
  fifth.f1 = 195.0f;
  fifth.amp = 0.2f;
  addTone(b, fifth);
  Tone sub = low;
  sub.wave = Wave::Sine;
  sub.f0 = 55.0f;
  sub.f1 = 65.0f;
  sub.amp = 0.3f;
  addTone(b, sub);
  // Filtering comes last so that it rounds off the sum of all three voices.
  filterBuf(b, Pass::Low, 1200.0f, 1200.0f, 0.8f);
  return b;
}

Buf iceBreak() {
  Buf b = makeBuf(1.3f);
  Rng rng(1401);
  for (int i = 0; i < 28; ++i) {
    const float r = rng.unit();
    // Squaring the draw crowds the cracks toward the start: a draw of 0.5 lands at 0.125 s, not
    // 0.25. The level is also scaled by 1 - t, so the late ones are quieter and the shatter thins
    // out.
    const float t = 0.5f * r * r;
    addCrack(b, t, rng.range(1500.0f, 7000.0f), rng.range(0.3f, 0.8f) * (1.0f - t), rng.range(0.006f, 0.02f),
             2000u + static_cast<uint32_t>(i));
  }
  addTone(b, {.length = 0.4f, .f0 = 110.0f, .f1 = 50.0f, .amp = 0.8f, .env = {0.002f, 0.12f, 0.05f}});
  addNoise(b, {.length = 0.6f, .pass = Pass::Band, .fc0 = 3000.0f, .q = 0.8f, .amp = 0.4f,
               .env = {0.002f, 0.15f, 0.1f}, .seed = 1402});
  for (int i = 0; i < 12; ++i) addBell(b, rng.range(0.2f, 1.0f), rng.range(2500.0f, 6000.0f), 0.1f, 0.12f);
  return b;
}

Buf gemBurst() {
  Buf b = makeBuf(1.0f);
  Rng rng(1501);
  addNoise(b, {.length = 0.5f, .pass = Pass::High, .fc0 = 1500.0f, .fc1 = 4000.0f, .amp = 0.25f,
               .env = {0.02f, 0.2f, 0.1f}, .seed = 1502});
  addTone(b, {.length = 0.08f, .f0 = 300.0f, .f1 = 900.0f, .amp = 0.5f, .env = {0.002f, 0.03f, 0.01f}});
  const float notes[] = {84.0f, 86.0f, 88.0f, 91.0f, 93.0f, 96.0f, 98.0f, 100.0f, 103.0f};
  // The nine notes form a pentatonic scale, so a random pick does not clash with its neighbours.
  // The modulus below has to match the array's size. Bells start 0.035 s apart, the last near
  // 0.455 s, with a jitter too small to swap their order.
  for (int k = 0; k < 14; ++k)
    addBell(b, 0.035f * static_cast<float>(k) + rng.unit() * 0.01f, midiHz(notes[rng.next() % 9]), 0.25f, 0.15f);
  return b;
}

Buf burntUp() {
  Buf b = makeBuf(1.1f);
  Rng rng(1601);
  addNoise(b, {.length = 1.1f, .pass = Pass::High, .fc0 = 2500.0f, .amp = 0.6f, .env = {0.01f, 0.45f, 0.1f},
               .seed = 1602});
  for (int i = 0; i < 18; ++i)
    addCrack(b, rng.range(0.0f, 0.8f), rng.range(1000.0f, 3000.0f), 0.5f, 0.003f, 1700u + static_cast<uint32_t>(i));
  addTone(b, {.length = 0.8f, .f0 = 600.0f, .f1 = 140.0f, .wave = Wave::Triangle, .amp = 0.2f,
              .env = {0.01f, 0.4f, 0.05f}});
  return b;
}

// Glides up a fifth, 880 to 1320 Hz, where buttonBack() glides down, so the two directions can be
// told apart by ear.
Buf buttonForward() {
  Buf b = makeBuf(0.1f);
  addTone(b, {.length = 0.1f, .f0 = 880.0f, .f1 = 1320.0f, .wave = Wave::Square, .amp = 0.5f,
              .env = {0.001f, 0.03f, 0.01f}});
  addTone(b, {.length = 0.1f, .f0 = 1760.0f, .amp = 0.2f, .env = {0.001f, 0.02f, 0.01f}});
  return b;
}

Buf buttonBack() {
  Buf b = makeBuf(0.1f);
  addTone(b, {.length = 0.1f, .f0 = 740.0f, .f1 = 470.0f, .wave = Wave::Triangle, .amp = 0.6f,
              .env = {0.001f, 0.035f, 0.01f}});
  return b;
}

// Both ends of the speed boost come from one recipe: pitch, filter cutoff and hiss run from low to
// high when rising, and back when not. The envelopes name their type because a bare braced list
// cannot be an operand of ?:.
Buf speed(bool rising) {
  const float lowF = 220.0f, highF = 1100.0f, lowC = 900.0f, highC = 7000.0f, lowA = 1000.0f, highA = 6000.0f;
  Buf b = makeBuf(0.6f);
  addTone(b, {.length = 0.6f, .f0 = rising ? lowF : highF, .f1 = rising ? highF : lowF, .wave = Wave::Saw,
              .amp = 0.35f, .env = rising ? Envelope{0.01f, 0.0f, 0.08f} : Envelope{0.005f, 0.3f, 0.08f}});
  // Runs before the hiss is added, so only the tone is filtered.
  filterBuf(b, Pass::Low, rising ? lowC : highC, rising ? highC : lowC, 1.2f);
  addNoise(b, {.length = 0.6f, .pass = Pass::High, .fc0 = rising ? lowA : highA, .fc1 = rising ? highA : lowA,
               .amp = 0.2f, .env = rising ? Envelope{0.2f, 0.0f, 0.1f} : Envelope{0.02f, 0.25f, 0.1f},
               .seed = rising ? 1901u : 2001u});
  return b;
}

// Two voices a fifth apart wobble at different rates (6.5 and 4.3 Hz) and with opposite signs, so
// the interval between them keeps bending. The shared 3 Hz tremolo holds them together.
Buf reversed() {
  Buf b = makeBuf(0.9f);
  addTone(b, {.length = 0.9f, .f0 = 523.0f, .amp = 0.45f, .env = {0.03f, 0.0f, 0.15f}, .vibHz = 6.5f,
              .vibSemis = 2.5f, .tremHz = 3.0f, .tremDepth = 0.4f});
  addTone(b, {.length = 0.9f, .f0 = 784.0f, .wave = Wave::Triangle, .amp = 0.25f, .env = {0.03f, 0.0f, 0.15f},
              .vibHz = 4.3f, .vibSemis = -3.0f, .tremHz = 3.0f, .tremDepth = 0.4f});
  return b;
}

Buf victory() {
  Buf b = makeBuf(1.8f);
  struct N {
    float note, start, length;
  };
  // Each note starts where the one before ends, and the last ends at 0.74 + 0.13 = 0.87 s, exactly
  // where the held chord comes in. Changing a length means shifting everything after it, the chord
  // included.
  const N run[] = {{67.0f, 0.0f, 0.13f}, {72.0f, 0.13f, 0.13f}, {76.0f, 0.26f, 0.13f},
                   {79.0f, 0.39f, 0.22f}, {76.0f, 0.61f, 0.13f}, {79.0f, 0.74f, 0.13f}};
  for (const N& n : run)
    addTone(b, {.start = n.start, .length = n.length, .f0 = midiHz(n.note), .wave = Wave::Saw, .amp = 0.3f,
                .env = {0.01f, 0.0f, 0.03f}});
  for (float note : {84.0f, 79.0f, 76.0f})
    addTone(b, {.start = 0.87f, .length = 0.9f, .f0 = midiHz(note), .wave = Wave::Saw, .amp = 0.3f,
                .env = {0.02f, 0.0f, 0.25f}, .vibHz = 5.0f, .vibSemis = 0.15f});
  filterBuf(b, Pass::Low, 3000.0f, 3000.0f, 0.7f);
  return b;
}

Buf defeat() {
  Buf b = makeBuf(1.8f);
  const float notes[] = {67.0f, 66.0f, 65.0f, 64.0f};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // Four semitone steps down, each doubled by a quieter square wave. Notes start every 0.4 s and
    // last 0.38, leaving a small gap; the last starts at 1.2, lasts 0.6 to fill the 1.8 s buffer,
    // and alone has vibrato.
    for (int layer = 0; layer < 2; ++layer)
      addTone(b, {.start = 0.4f * static_cast<float>(i), .length = last ? 0.6f : 0.38f, .f0 = midiHz(notes[i]),
                  .wave = layer == 0 ? Wave::Triangle : Wave::Square, .duty = 0.3f, .amp = layer == 0 ? 0.45f : 0.15f,
                  .env = {0.01f, 0.0f, 0.08f}, .vibHz = last ? 5.0f : 0.0f, .vibSemis = last ? 0.4f : 0.0f});
  }
  filterBuf(b, Pass::Low, 2000.0f, 2000.0f, 0.7f);
  return b;
}

Buf chest() {
  Buf b = makeBuf(1.3f);
  // The creak gets a buffer of its own so that the band-pass shapes it alone; the thump, which
  // lands at 0.55 s as the creak stops, and the bells go straight into `b`.
  Buf creak = makeBuf(1.3f);
  addTone(creak, {.length = 0.55f, .f0 = 85.0f, .f1 = 120.0f, .wave = Wave::Saw, .amp = 0.5f,
                  .env = {0.03f, 0.0f, 0.05f}, .vibHz = 13.0f, .vibSemis = 1.5f});
  filterBuf(creak, Pass::Band, 700.0f, 900.0f, 2.0f);
  mix(b, creak, 1.0f);
  addTone(b, {.start = 0.55f, .length = 0.25f, .f0 = 160.0f, .f1 = 60.0f, .amp = 0.8f, .env = {0.001f, 0.07f, 0.02f}});
  addNoise(b, {.start = 0.55f, .length = 0.15f, .fc0 = 800.0f, .amp = 0.4f, .env = {0.001f, 0.03f, 0.02f},
               .seed = 2401});
  const float sparkle[] = {84.0f, 88.0f, 91.0f, 96.0f};
  for (int i = 0; i < 4; ++i) addBell(b, 0.7f + 0.08f * static_cast<float>(i), midiHz(sparkle[i]), 0.25f, 0.2f);
  return b;
}

Buf gemCollected() {
  Buf b = makeBuf(0.55f);
  addBell(b, 0.0f, midiHz(88.0f), 0.5f, 0.18f);
  addBell(b, 0.08f, midiHz(95.0f), 0.45f, 0.22f);
  return b;
}

// A few bars of a bright tune over I-V-vi-IV, 8 bars at 128 beats a minute (15 s). Everything that
// rings past the last beat is folded back onto the start, so the loop has no seam.
Buf musicLoop() {
  constexpr float bpm = 128.0f;
  constexpr float beat = 60.0f / bpm;
  constexpr int bars = 8;
  // The buffer has to hold exactly the 32 beats, 32 * 0.46875 = 15 s, or the loop point would fall
  // off the beat.
  Buf b = makeBuf(beat * 4.0f * bars);
  struct Note {
    float at, length, note;
  };
  // Melody, in beats from the start.
  const std::vector<Note> melody = {
      {0.0f, 1.0f, 76}, {1.0f, 1.0f, 79}, {2.0f, 1.0f, 84}, {3.0f, 0.5f, 79}, {3.5f, 0.5f, 76},
      {4.0f, 1.0f, 74}, {5.0f, 1.0f, 79}, {6.0f, 1.5f, 83}, {7.5f, 0.5f, 81},
      {8.0f, 1.0f, 84}, {9.0f, 0.5f, 83}, {9.5f, 0.5f, 81}, {10.0f, 1.0f, 76}, {11.0f, 1.0f, 81},
      {12.0f, 0.5f, 77}, {12.5f, 0.5f, 79}, {13.0f, 1.0f, 81}, {14.0f, 2.0f, 79},
      {16.0f, 0.5f, 76}, {16.5f, 0.5f, 77}, {17.0f, 1.0f, 79}, {18.0f, 1.0f, 84}, {19.0f, 1.0f, 88},
      {20.0f, 1.0f, 86}, {21.0f, 1.0f, 83}, {22.0f, 1.0f, 79}, {23.0f, 1.0f, 83},
      {24.0f, 1.5f, 84}, {25.5f, 0.5f, 83}, {26.0f, 1.0f, 81}, {27.0f, 1.0f, 76},
      {28.0f, 1.0f, 81}, {29.0f, 1.0f, 77}, {30.0f, 1.0f, 74}, {31.0f, 1.0f, 71},
  };
  // Beats become seconds here, and 5% of each note is left as a gap so that repeated notes stay
  // distinct. The note {6.0, 1.5, 83} starts at 2.8125 s and sounds for about 0.67 s.
  for (const Note& n : melody)
    addTone(b,
            {.start = n.at * beat, .length = n.length * beat * 0.95f, .f0 = midiHz(n.note), .wave = Wave::Square,
             .duty = 0.25f, .amp = 0.16f, .env = {0.01f, 0.35f, 0.04f}, .vibHz = 5.5f, .vibSemis = 0.08f},
            true);
  // Chords per bar: C, G, Am, F, twice.
  const float roots[] = {48, 43, 45, 41};
  // Rows pair with `roots` by index. The chords are inverted to stay between 57 and 67, so the
  // harmony moves by small steps from bar to bar.
  const float chords[][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
  for (int bar = 0; bar < bars; ++bar) {
    const int c = bar % 4;
    const float barStart = static_cast<float>(bar) * 4.0f;
    // Root, fifth, octave, fifth, one per beat: in the G bar 43, 50, 55, 50.
    const float bassLine[] = {roots[c], roots[c] + 7.0f, roots[c] + 12.0f, roots[c] + 7.0f};
    for (int q = 0; q < 4; ++q) {
      const float at = barStart + static_cast<float>(q);
      addTone(b,
              {.start = at * beat, .length = beat * 0.9f, .f0 = midiHz(bassLine[q]), .wave = Wave::Triangle,
               .amp = 0.35f, .env = {0.005f, 0.25f, 0.03f}},
              true);
      // The chord answers half a beat after each bass note. Three voices sound together, hence the
      // low level for each.
      for (float note : chords[c])
        addTone(b,
                {.start = (at + 0.5f) * beat, .length = beat * 0.35f, .f0 = midiHz(note), .wave = Wave::Square,
                 .amp = 0.045f, .env = {0.004f, 0.08f, 0.02f}},
                true);
    }
  }
  // Comes before the drums on purpose: a 4500 Hz low-pass over them would dull the hats, whose
  // noise starts at 7000 Hz.
  filterBuf(b, Pass::Low, 4500.0f, 4500.0f, 0.7f, true);
  // Drums: kick on 1 and 3, snare on 2 and 4, hats on the off-beats.
  for (int bar = 0; bar < bars; ++bar) {
    for (int q = 0; q < 4; ++q) {
      const float at = (static_cast<float>(bar) * 4.0f + static_cast<float>(q)) * beat;
      // One seed per beat, 5000 to 5031, and the hats add 100, giving 5100 to 5131; the ranges do
      // not meet, so no two noise hits are identical.
      const uint32_t seed = 5000u + static_cast<uint32_t>(bar * 4 + q);
      if (q % 2 == 0)
        addTone(b,
                {.start = at, .length = 0.25f, .f0 = 150.0f, .f1 = 48.0f, .amp = 0.5f,
                 .env = {0.001f, 0.08f, 0.03f}},
                true);
      else
        addNoise(b,
                 {.start = at, .length = 0.18f, .pass = Pass::Band, .fc0 = 1800.0f, .q = 0.8f, .amp = 0.22f,
                  .env = {0.001f, 0.05f, 0.03f}, .seed = seed},
                 true);
      addNoise(b,
               {.start = at + 0.5f * beat, .length = 0.05f, .pass = Pass::High, .fc0 = 7000.0f, .amp = 0.1f,
                .env = {0.0005f, 0.012f, 0.01f}, .seed = seed + 100u},
               true);
    }
  }
  return b;
}

// Three splashes of different sizes, so that one sinking after another does not sound alike.
const SplashShape kSplashes[] = {
    {0.55f, 6000.0f, 700.0f, 0.12f, 520.0f, 200.0f, 0.10f, 5, 11u},
    {0.75f, 3200.0f, 350.0f, 0.22f, 300.0f, 95.0f, 0.16f, 3, 12u},
    {0.45f, 8000.0f, 1500.0f, 0.08f, 900.0f, 380.0f, 0.07f, 8, 13u},
};

}  // namespace

// A clip's position here is its index in the game, so entries cannot be reordered or inserted
// without changing those indexes. An entry too many does not compile, but a missing one does: it
// leaves an empty function at the end, which throws when called.
void registerSoundClips() {
  const std::pair<const char*, std::function<Buf()>> table[kClipCount] = {
      {"ClipSplash1", [] { return splash(kSplashes[0]); }},
      {"ClipSplash2", [] { return splash(kSplashes[1]); }},
      {"ClipSplash3", [] { return splash(kSplashes[2]); }},
      {"ClipPowerUp4", powerUp4},
      {"ClipFreeze", freeze},
      {"ClipIceTap1", [] { return iceTap(0); }},
      {"ClipIceTap2", [] { return iceTap(1); }},
      {"ClipIceTap3", [] { return iceTap(2); }},
      {"ClipIceTap4", [] { return iceTap(3); }},
      {"ClipIceTap5", [] { return iceTap(4); }},
      {"ClipIceTap6", [] { return iceTap(5); }},
      {"ClipMagnet", magnet},
      {"ClipPowerUp5", powerUp5},
      {"ClipPowerUp6", powerUp6},
      {"ClipIceBreak", iceBreak},
      {"ClipGemBurst", gemBurst},
      {"ClipBurntUp", burntUp},
      {"ClipButtonForward", buttonForward},
      {"ClipButtonBack", buttonBack},
      {"ClipSpeedStart", [] { return speed(true); }},
      {"ClipSpeedEnd", [] { return speed(false); }},
      {"ClipReversed", reversed},
      {"ClipVictory", victory},
      {"ClipDefeat", defeat},
      {"ClipChest", chest},
      {"ClipGemCollected", gemCollected},
  };
  std::vector<rp::ClipLibrary::Entry> clips;
  clips.reserve(kClipCount);
  // A structured binding is not captured: clang before 16 (the fuzz build's compiler) refuses it.
  for (const auto& entry : table) {
    // The closure captures a copy of the recipe, so it stays valid after the local table is gone.
    std::function<Buf()> make = entry.second;
    clips.push_back({entry.first, [make] { return finish(make()); }});
  }
  // The music is handed over apart from the numbered clips and finished with its own settings,
  // where the clips take the defaults.
  rp::ClipLibrary::install(std::move(clips), {"Music", [] { return finish(musicLoop(), 0.7f, true); }});
}

}  // namespace scenes
