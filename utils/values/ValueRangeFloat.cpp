/*
 * Draws a float, passing the ends in ascending order.
 */
#include "utils/values/ValueRangeFloat.h"

#include "engine/core/Random.h"

namespace TQUL::DataType {

float ValueRangeFloat::Random() const { return engine::Random::Range(Min(), Max()); }

} // namespace TQUL::DataType
