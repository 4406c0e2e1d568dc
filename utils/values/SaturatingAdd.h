#pragma once
#include <cstdint>
#include <limits>

namespace Vantor::VTUL::Utils {

// a + b, held at the ends of int32 instead of wrapping: stored counters (stage number, sessions,
// questions asked) only ever grow, and a wrapped one would read as a new player or break the
// stage rules.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

} // namespace Vantor::VTUL::Utils
