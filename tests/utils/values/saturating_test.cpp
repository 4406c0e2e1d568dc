// Stored counters grow by saturating addition: at the ends of int they stay put.
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>
#include "utils/values/SaturatingAdd.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingAdd, HoldsAtTheEndsAndAddsInBetween) {
    struct Case {
        int32_t a, b, sum;
    };
    for (const Case c : {Case{1, 1, 2}, Case{-5, 3, -2}, Case{kMax - 1, 1, kMax}, Case{kMax, 1, kMax},
                         Case{kMax, kMax, kMax}, Case{kMin, -1, kMin}, Case{kMin, kMax, -1}, Case{kMax, -1, kMax - 1}})
        EXPECT_EQ(Vantor::VTUL::Utils::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

} // namespace
