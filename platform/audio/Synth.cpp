/*
 * Builds sounds by adding tones and filtered noise into a float buffer, then turns the buffer into
 * a 16-bit clip. The add functions sum onto what is there and may go beyond 1, since finish()
 * scales the whole buffer to the wanted peak as the last step. With wrap set, whatever runs past
 * the end continues at the beginning, which lets a loop carry its tails over the seam.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace rp::synth {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kPi = 3.14159265f;
}  // namespace


Buf makeBuf(float seconds) { return Buf(static_cast<size_t>(seconds * kRate + 0.5f), 0.0f); }

// Each 12 notes double the frequency: note 69 gives 440 Hz and note 81 gives 880 Hz.
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

namespace {
// Rounds the corners of a naive saw or square so high notes do not alias.
float polyBlep(float t, float dt) {
  // t is the phase since the jump and dt the phase step per sample; only the samples within one
  // step of the jump are changed. For the saw, the correction is -1 right after the jump and nears
  // +1 right before it, so both sides meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}



}  // namespace

// The attack rises linearly, then the level falls by a factor of e per decay time: with attack
// 0.01 and decay 0.1 it is about 0.37 at t = 0.11. The release ramps the last stretch down to 0 on
// top of that.
float Envelope::at(float t, float length) const {
  float e = attack > 0.0f && t < attack ? t / attack : 1.0f;
  if (decay > 0.0f && t > attack) e *= std::exp(-(t - attack) / decay);
  float left = length - t;
  if (release > 0.0f && left < release) e *= std::max(0.0f, left / release);
  return e;
}

void addTone(Buf& b, const Tone& t, bool wrap) {
  const int n = static_cast<int>(t.length * kRate);
  const int n0 = static_cast<int>(t.start * kRate + 0.5f);
  const int size = static_cast<int>(b.size());
  // A constant factor per sample makes the glide even in pitch: from 400 to 100 Hz it passes 200
  // Hz halfway. An f1 of 0 or less holds the pitch at f0, which must not be 0 when gliding.
  const float ratio = t.f1 > 0.0f ? std::pow(t.f1 / t.f0, 1.0f / static_cast<float>(std::max(n, 1))) : 1.0f;
  float f = t.f0;
  float phase = 0.0f;
  for (int i = 0; i < n; ++i) {
    int idx = n0 + i;
    if (idx >= size) {
      if (!wrap) break;
      // In a buffer of 1000 samples, a tone starting at 990 writes its sample 15 to index 5.
      idx %= size;
    }
    const float time = static_cast<float>(i) / kRate;
    float freq = f;
    if (t.vibSemis != 0.0f) freq *= std::exp2(t.vibSemis * std::sin(kTwoPi * t.vibHz * time) / 12.0f);
    // At most half a cycle per sample, so one subtraction below is enough to bring the phase back
    // under 1.
    const float dt = std::min(freq / kRate, 0.5f);
    float v = 0.0f;
    switch (t.wave) {
      case Wave::Sine: v = std::sin(kTwoPi * phase); break;
      case Wave::Triangle: v = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
      case Wave::Saw: v = 2.0f * phase - 1.0f - polyBlep(phase, dt); break;
      case Wave::Square: {
        v = phase < t.duty ? 1.0f : -1.0f;
        v += polyBlep(phase, dt);
        // The falling edge sits at the duty point, so its correction needs the phase counted from
        // there, wrapped into 0 to 1.
        float p2 = phase - t.duty;
        if (p2 < 0.0f) p2 += 1.0f;
        v -= polyBlep(p2, dt);
        break;
      }
    }
    float e = t.env.at(time, t.length);
    // The level swings between 1 and 1 - tremDepth, so a depth of 0.4 moves it between 1 and 0.6.
    if (t.tremDepth > 0.0f) e *= 1.0f - t.tremDepth * (0.5f + 0.5f * std::sin(kTwoPi * t.tremHz * time));
    b[static_cast<size_t>(idx)] += t.amp * e * v;
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    f *= ratio;
  }
}

namespace {
// Topology-preserving state-variable filter: stays stable right up to the Nyquist frequency.
struct Svf {
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
  void set(float fc, float q) {
    // Keeps the cutoff below half the sample rate, where the tangent in the next line has its
    // pole.
    fc = std::clamp(fc, 10.0f, kRate * 0.49f);
    const float g = std::tan(kPi * fc / kRate);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns low, band and high outputs.
  void tick(float v0, float& low, float& band, float& high) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = v0 - k * v1 - v2;
  }
};

float pick(Pass p, float low, float band, float high) {
  return p == Pass::Low ? low : p == Pass::Band ? band : high;
}


}  // namespace

void addNoise(Buf& b, const Noise& nz, bool wrap) {
  Rng rng(nz.seed);
  Svf svf;
  const int n = static_cast<int>(nz.length * kRate);
  const int n0 = static_cast<int>(nz.start * kRate + 0.5f);
  const int size = static_cast<int>(b.size());
  const float ratio = nz.fc1 > 0.0f ? std::pow(nz.fc1 / nz.fc0, 1.0f / static_cast<float>(std::max(n, 1))) : 1.0f;
  float fc = nz.fc0;
  for (int i = 0; i < n; ++i) {
    int idx = n0 + i;
    if (idx >= size) {
      if (!wrap) break;
      idx %= size;
    }
    // The tangent is costly, so a sweep updates the filter on every 16th sample. Sample 0 is among
    // them, so the filter is set before its first tick.
    if ((i & 15) == 0) svf.set(fc, nz.q);
    float low, band, high;
    svf.tick(rng.bipolar(), low, band, high);
    const float time = static_cast<float>(i) / kRate;
    b[static_cast<size_t>(idx)] += nz.amp * nz.env.at(time, nz.length) * pick(nz.pass, low, band, high);
    fc *= ratio;
  }
}

void filterBuf(Buf& b, Pass pass, float fc0, float fc1, float q, bool loop) {
  Svf svf;
  // Runs the whole buffer through once and discards the result, so the filter enters sample 0 with
  // the memory of the loop's end and leaves no jump at the seam.
  if (loop) {
    svf.set(fc0, q);
    float low, band, high;
    for (float v : b) svf.tick(v, low, band, high);
  }
  // Unlike in addTone(), no value means "no sweep": both cutoffs must be above 0, and equal ones
  // keep it fixed.
  const float ratio = std::pow(fc1 / fc0, 1.0f / static_cast<float>(std::max<size_t>(b.size(), 1)));
  float fc = fc0;
  for (size_t i = 0; i < b.size(); ++i) {
    if ((i & 15) == 0) svf.set(fc, q);
    float low, band, high;
    svf.tick(b[i], low, band, high);
    b[i] = pick(pass, low, band, high);
    fc *= ratio;
  }
}

void mix(Buf& into, const Buf& from, float gain) {
  for (size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += gain * from[i];
}

void addBell(Buf& b, float start, float freq, float amp, float decay, bool wrap) {
  const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.35f, 0.5f}, {5.40f, 0.15f, 0.3f}};
  for (const auto& p : partials) {
    // Higher partials die sooner: a decay of 0.2 gives the first 1.22 seconds and the third 0.38.
    // Six decay times bring the level down to about 0.25 percent before the tone is cut.
    const Tone t{.start = start,
                 .length = std::min(decay * p[2] * 6.0f + 0.02f, 2.0f),
                 .f0 = freq * p[0],
                 .amp = amp * p[1],
                 .env = {0.001f, decay * p[2], 0.02f}};
    // Partials close to or above half the sample rate are left out, as they would alias.
    if (t.f0 < kRate * 0.45f) addTone(b, t, wrap);
  }
}

void addCrack(Buf& b, float start, float freq, float amp, float decay, uint32_t seed) {
  addNoise(b, {.start = start,
               .length = decay * 7.0f + 0.005f,
               .pass = Pass::Band,
               .fc0 = freq,
               .q = 6.0f,
               .amp = amp * 3.0f,
               .env = {0.0005f, decay, 0.002f},
               .seed = seed});
}

Clip finish(Buf b, float peak, bool loop) {
  // Short fades at both ends so that no clip starts or stops with a click (a loop has no ends).
  const size_t fadeIn = loop ? 0 : static_cast<size_t>(0.0005f * kRate);
  const size_t fadeOut = loop ? 0 : static_cast<size_t>(0.003f * kRate);
  for (size_t i = 0; i < fadeIn && i < b.size(); ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  for (size_t i = 0; i < fadeOut && i < b.size(); ++i)
    b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  float maxAbs = 0.0f;
  for (float v : b) maxAbs = std::max(maxAbs, std::fabs(v));
  // Measured after the fades: a largest value of 2 and a peak of 0.8 give a gain of 0.4. A silent
  // or empty buffer gets 0 instead of a division by zero.
  const float gain = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
  Clip c;
  c.loops = loop;
  c.sampleRate = ClipLibrary::kSampleRate;
  c.samples.resize(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    c.samples[i] = static_cast<int16_t>(std::lrint(std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return c;
}


}  // namespace rp::synth
