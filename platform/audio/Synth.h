#pragma once
// Sound synthesis for clips made in code: tones, filtered noise, bells and cracks added into a
// float buffer, then scaled to 16-bit PCM. Every source of randomness is seeded, so each run makes
// the same sounds.
#include <cstdint>
#include <vector>

#include "platform/audio/Clips.h"

namespace rp::synth {

constexpr float kRate = static_cast<float>(ClipLibrary::kSampleRate);

// xorshift: small, seeded, the same on every machine.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
  float range(float a, float b) { return a + (b - a) * unit(); }
  float bipolar() { return unit() * 2.0f - 1.0f; }
};

// Mono samples at kRate, nominally in [-1, 1] before finish() scales them.
using Buf = std::vector<float>;

Buf makeBuf(float seconds);
// Frequency of a MIDI note number (69 = A 440 Hz).
float midiHz(float note);

enum class Wave { Sine, Triangle, Square, Saw };

struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;     // time constant of the exponential fall after the attack; 0 holds
  float release = 0.01f;  // linear fade over the last part of the note
  float at(float t, float length) const;
};

// Fields in the order the recipes name them.
struct Tone {
  float start = 0.0f;
  float length = 0.2f;
  float f0 = 440.0f;
  float f1 = 0.0f;  // glide target (exponential); 0 keeps f0
  Wave wave = Wave::Sine;
  float duty = 0.5f;  // square waves
  float amp = 0.5f;
  Envelope env;
  float vibHz = 0.0f, vibSemis = 0.0f;
  float tremHz = 0.0f, tremDepth = 0.0f;
};

// Adds `t` into `b`. With wrap set, what runs past the end comes back in at the start (loops).
void addTone(Buf& b, const Tone& t, bool wrap = false);

enum class Pass { Low, Band, High };

struct Noise {
  float start = 0.0f;
  float length = 0.2f;
  Pass pass = Pass::Low;
  float fc0 = 2000.0f;
  float fc1 = 0.0f;  // sweep target (exponential); 0 keeps fc0
  float q = 0.707f;
  float amp = 0.5f;
  Envelope env;
  uint32_t seed = 1;
};

void addNoise(Buf& b, const Noise& nz, bool wrap = false);
// Filters a whole buffer, the cutoff sweeping from fc0 to fc1. A loop is filtered as if it had
// already played once, so that its start continues its end.
void filterBuf(Buf& b, Pass pass, float fc0, float fc1, float q, bool loop = false);
void mix(Buf& into, const Buf& from, float gain);
// A struck metal or glass tone: a few inharmonic partials that die away at different speeds.
void addBell(Buf& b, float start, float freq, float amp, float decay, bool wrap = false);
// A sharp snap: a very short noise burst ringing at `freq`.
void addCrack(Buf& b, float start, float freq, float amp, float decay, uint32_t seed);

// Scales `b` to `peak` of full scale as 16-bit PCM, with short fades at both ends unless it loops.
Clip finish(Buf b, float peak = 0.8f, bool loop = false);

}  // namespace rp::synth
