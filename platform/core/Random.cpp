#include "platform/core/Random.h"

#include <random>

namespace rp::Random {
namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g(1);
  return g;
}
uint64_t g_seed = 1;
// 24 random bits as a float in [0, 1]: both ends reachable, as a real draw must allow.
float unit() { return static_cast<float>(gen()() >> 40) / static_cast<float>((1u << 24) - 1u); }
}  // namespace

void seed(uint64_t s) {
  g_seed = s;
  gen().seed(s);
}
uint64_t currentSeed() { return g_seed; }

int range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = gen()();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float range(float a, float b) {
  float t = unit();
  float r = a + (b - a) * t;
  // Guard the ends against rounding.
  float lo = a < b ? a : b, hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

float value() { return unit(); }

Vec3 insideUnitSphere() {
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (sqrMagnitude(p) <= 1.0f) return p;
  }
}

}  // namespace rp::Random
