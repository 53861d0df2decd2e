#pragma once
// Seeded random draws. A run started with the same seed draws the same numbers.
#include <cstdint>

#include "platform/math/Math.h"

namespace rp::Random {

void seed(uint64_t s);
uint64_t currentSeed();
// Integer draw: a <= r < b (a when b <= a).
int range(int a, int b);
// Real draw: a <= r <= b.
float range(float a, float b);
// Real draw in [0, 1].
float value();
// A point inside the unit sphere.
Vec3 insideUnitSphere();

}  // namespace rp::Random
