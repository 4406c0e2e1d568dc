#include "utils/values/ValueRangeInt.h"

#include <cstdint>
#include <random>

#include "engine/core/Random.h"

namespace TQUL::DataType {

int ValueRangeInt::Random() const {
    // A closed distribution on the shared generator rather than Range(min, max + 1):
    // max + 1 would overflow when the upper end is INT_MAX.
    std::uniform_int_distribution<int64_t> dist(Min(), Max());
    return static_cast<int>(dist(engine::Random::Generator()));
}

} // namespace TQUL::DataType
