/*
 * One 64-bit Mersenne Twister feeds every draw, so results repeat only for the same seed and the
 * same order of calls.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64 g_rng{0x5eedULL};
}

void Random::InitState(uint64_t seed) { g_rng.seed(seed); }

float Random::Range(float minInclusive, float maxInclusive) {
    // Written negated so that a NaN bound also returns here, without advancing the generator.
    if (!(minInclusive < maxInclusive)) return minInclusive;
    // Closed interval: draw from [0, 1] with both ends reachable.
    double t = static_cast<double>(g_rng()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution's bounds are both inclusive: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(g_rng));
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Generator() { return g_rng; }

} // namespace engine
