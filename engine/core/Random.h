#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one shared random generator. Seeded from the command line (--seed) or the clock;
// tests seed it for repeatable runs.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform int in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

} // namespace engine
