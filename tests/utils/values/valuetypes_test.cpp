/*
 * Pins down the edge behaviour of small value helpers with GoogleTest: clamped numbers, random
 * ranges, bit flags, weighted draws, default replacement, self references and error types. Where
 * one rule has many inputs, a table of structs feeds a parameterised test, and a PrintTo overload
 * makes a failing row readable. The clamped types carry a flag that CheckUpdated reads and lowers,
 * so tests often call it once to discard an earlier change before checking the next. Tests that
 * count random draws seed the engine::Random state first, which makes their outcomes repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"
#include "utils/errors/Exceptions.h"
#include "utils/bases/IReference.h"
#include "utils/values/Lot.h"
#include "utils/util/Memory.h"
#include "utils/values/MultiFlagsValue.h"
#include "utils/values/MultiStringFlagsValue.h"
#include "utils/bases/Operator.h"
#include "utils/values/RangeFloatValue.h"
#include "utils/values/RangeIntValue.h"
#include "utils/bases/TQOperator.h"
#include "utils/bases/TQReference.h"
#include "utils/values/ValueRangeFloat.h"
#include "utils/values/ValueRangeInt.h"

using namespace Vantor::VTUL::Utils;
using TQUL::DataType::ValueRangeFloat;
using TQUL::DataType::ValueRangeInt;
using TQUL::Utils::IReference;
using TQUL::Utils::Lot;
using TQUL::Utils::Memory;
using TQUL::Utils::Operator;

// ---------------------------------------------------------------- RangeIntValue

TEST(RangeIntValue, MaxOnlyConstructorStartsFullAndUpdated) {
    RangeIntValue v(7);
    EXPECT_EQ(v.Min, 0);
    EXPECT_EQ(v.Max, 7);
    EXPECT_EQ(v.Value, 7);
    // Construction counts as a change, so the flag starts raised. The first read lowers it, which
    // is why the second call returns false.
    EXPECT_TRUE(v.CheckUpdated());
    EXPECT_FALSE(v.CheckUpdated());
}

TEST(RangeIntValue, DefaultIsZeroAndNotUpdated) {
    RangeIntValue v;
    EXPECT_EQ(v.Min, 0);
    EXPECT_EQ(v.Max, 0);
    EXPECT_EQ(v.Value, 0);
    // Unlike the constructors that take a range, the default one leaves the flag down.
    EXPECT_FALSE(v.CheckUpdated());
}

// One row is checked through three routes to the same clamp, so expected has to hold for the
// constructor, Update and Adjust alike.
struct ClampCase {
    int min, max, value, expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Elsewhere it would be ignored and a failing row would print as raw bytes.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.min << ".." << c.max << " set " << c.value << " -> " << c.expected;
}

// Holds no state; it only ties the row type to the TEST_P and its instantiation.
class RangeIntClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(RangeIntClamp, ConstructorAndUpdateAndAdjustAgree) {
    const auto c = GetParam();
    RangeIntValue built(c.min, c.max, c.value);
    EXPECT_EQ(built.Value, c.expected);
    EXPECT_EQ(built.Min, c.min);
    EXPECT_EQ(built.Max, c.max);
    // The flag goes up even when the value needed no clamping, as in the row that sets 5 in 0..10.
    EXPECT_TRUE(built.CheckUpdated());

    RangeIntValue updated(c.min, c.max, c.min);
    // Lowers the flag left by the constructor, so the later check can only see the one raised by
    // Update. The row 0..10 set 0 shows that Update raises it even when the value stays the same.
    updated.CheckUpdated();
    EXPECT_EQ(updated.Update(c.value), c.expected);
    EXPECT_EQ(updated.Value, c.expected);
    EXPECT_TRUE(updated.CheckUpdated());

    RangeIntValue adjusted(c.min, c.max, c.min);
    adjusted.Value = c.value;  // set by hand, as save data does
    // Reading the flag after the assignment, not before it, leaves Adjust as the only possible
    // source of the flag checked below.
    adjusted.CheckUpdated();
    EXPECT_EQ(adjusted.Adjust(), c.expected);
    EXPECT_TRUE(adjusted.CheckUpdated());
}

// With Min 10 and Max 0, the value 5 is above Max and becomes 0 without a second test against Min.
// The value 0 is not above Max but is below Min, so it becomes 10. Clamping a result again can
// therefore change it in a reversed range: 5 gives 0, and 0 gives 10.
INSTANTIATE_TEST_SUITE_P(Cases, RangeIntClamp,
                         testing::Values(ClampCase{0, 10, 15, 10}, ClampCase{0, 10, -5, 0},
                                         ClampCase{0, 10, 5, 5}, ClampCase{0, 10, 10, 10},
                                         ClampCase{0, 10, 0, 0}, ClampCase{-5, -1, -3, -3},
                                         // Min > Max: the maximum is tested first; a value not above Max but below Min ends at Min.
                                         ClampCase{10, 0, 20, 0}, ClampCase{10, 0, 5, 0},
                                         ClampCase{10, 0, -1, 10}, ClampCase{10, 0, 0, 10}));

TEST(RangeIntValue, OverClampedThenDecreasedBelowMinUpdatesOnce) {
    RangeIntValue v(0, 10, 15);
    EXPECT_EQ(v.Value, 10);
    EXPECT_TRUE(v.CheckUpdated());
    // The step starts from the clamped 10, not the requested 15: 10 - 20 is -10, which is below
    // Min and ends at 0.
    EXPECT_EQ(v.Increase(-20), 0);
    EXPECT_EQ(v.Value, 0);
    EXPECT_TRUE(v.CheckUpdated());
    // The flag is a state and not a count, so a single read uses it up.
    EXPECT_FALSE(v.CheckUpdated());
}

TEST(RangeIntValue, IncreaseAndDecreaseClamp) {
    // Each step starts from the previous result: 5 + 3 is 8, 8 + 3 is 11 and clamps to 10, and 10
    // - 4 is 6. A negative amount reverses the direction, so 6 - (-100) is 106 and clamps to 10,
    // then 10 - 11 is -1 and clamps to 0.
    RangeIntValue v(0, 10, 5);
    EXPECT_EQ(v.Increase(3), 8);
    EXPECT_EQ(v.Increase(3), 10);
    EXPECT_EQ(v.Decrease(4), 6);
    EXPECT_EQ(v.Decrease(-100), 10);
    EXPECT_EQ(v.Decrease(11), 0);
}

// The expected value is what remains after both stages, first the wrap at the ends of int and then
// the clamp to min..max.
struct WrapCase {
    int min, max, start, diff;
    bool increase;
    int expected;
};
namespace {
// The limits by name: their digits hide which end a case starts from.
std::string Bound(int v) {
    if (v == INT_MIN) return "INT_MIN";
    if (v == INT_MAX) return "INT_MAX";
    return std::to_string(v);
}
}  // namespace
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << Bound(c.min) << ".." << Bound(c.max) << " from " << Bound(c.start) << (c.increase ? " increase " : " decrease ")
        << Bound(c.diff) << " -> " << Bound(c.expected);
}

class RangeIntWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(RangeIntWrap, OverflowWrapsBeforeClamp) {
    const auto c = GetParam();
    // Each start lies inside its own range, so the constructor does not alter it and the result
    // comes from the step alone.
    RangeIntValue v(c.min, c.max, c.start);
    // Signed overflow is undefined in C++, so these results can be relied on only while the step
    // is computed in a way that defines the wrap, such as unsigned arithmetic.
    EXPECT_EQ(c.increase ? v.Increase(c.diff) : v.Decrease(c.diff), c.expected);
}

// In a full-width range no int lies outside the limits, so the clamp has nothing to do. The last
// row mirrors the one before it: INT_MIN - 1 wraps to INT_MAX, which is above Max and clamps to 0,
// so a decrease from the bottom ends at the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeIntWrap,
    testing::Values(
        // Full-width range: the wrapped value is kept as is.
        WrapCase{INT_MIN, INT_MAX, INT_MAX, 1, true, INT_MIN},
        WrapCase{INT_MIN, INT_MAX, INT_MIN, 1, false, INT_MAX},
        WrapCase{INT_MIN, INT_MAX, INT_MIN, -1, true, INT_MAX},
        WrapCase{INT_MIN, INT_MAX, INT_MAX, -1, false, INT_MIN},
        WrapCase{INT_MIN, INT_MAX, 0, INT_MIN, false, INT_MIN},  // 0 - INT_MIN wraps to INT_MIN
        // A narrower range clamps the wrapped value: INT_MAX + 1 lands below Min.
        WrapCase{0, INT_MAX, INT_MAX, 1, true, 0},
        WrapCase{INT_MIN, 0, INT_MIN, 1, false, 0}));

TEST(RangeIntValue, ForceAndLimits) {
    RangeIntValue v(2, 9, 5);
    // Discards the constructor's flag, so the check after ForceMin proves that ForceMin raised it.
    v.CheckUpdated();
    EXPECT_FALSE(v.IsMin());
    EXPECT_FALSE(v.IsMax());

    EXPECT_EQ(v.ForceMin(), 2);
    EXPECT_TRUE(v.IsMin());
    EXPECT_FALSE(v.IsMax());
    EXPECT_TRUE(v.CheckUpdated());

    EXPECT_EQ(v.ForceMax(), 9);
    EXPECT_TRUE(v.IsMax());
    EXPECT_FALSE(v.IsMin());
    EXPECT_TRUE(v.CheckUpdated());

    // Hand-set values outside the range still count as at the limit.
    v.Value = 100;
    EXPECT_TRUE(v.IsMax());
    v.Value = -100;
    EXPECT_TRUE(v.IsMin());
}

TEST(RangeIntValue, MaxRatio) {
    EXPECT_FLOAT_EQ(RangeIntValue(0, 10, 5).MaxRatio(), 0.5f);
    EXPECT_FLOAT_EQ(RangeIntValue(10, 20, 10).MaxRatio(), 0.0f);
    // The ratio is measured from Min, not from zero: (5 - -10) / (10 - -10) is 15 / 20, or 0.75.
    EXPECT_FLOAT_EQ(RangeIntValue(-10, 10, 5).MaxRatio(), 0.75f);
    // Value - Min would overflow int here.
    EXPECT_FLOAT_EQ(RangeIntValue(INT_MIN, INT_MAX, INT_MAX).MaxRatio(), 1.0f);
    // The exact quotient is 2147483648 / 4294967295, a hair above one half, which rounds to 0.5 as
    // a float.
    EXPECT_FLOAT_EQ(RangeIntValue(INT_MIN, INT_MAX, 0).MaxRatio(), 0.5f);
}

TEST(RangeIntValue, MaxRatioOfEmptyRangeIsInfOrNan) {
    // Value, Min and Max are equal, so the division is 0 / 0. Code that shows a ratio has to
    // expect NaN from a range of zero width.
    EXPECT_TRUE(std::isnan(RangeIntValue(3, 3, 3).MaxRatio()));
    RangeIntValue v(3, 3, 3);
    // The constructor would clamp 5 to 3, so the field is set by hand. The ratio is then 2 / 0,
    // positive infinity, and with the value 1 below it is -2 / 0, negative infinity.
    v.Value = 5;
    const float above = v.MaxRatio();
    EXPECT_TRUE(std::isinf(above));
    EXPECT_GT(above, 0.0f);
    v.Value = 1;
    const float below = v.MaxRatio();
    EXPECT_TRUE(std::isinf(below));
    EXPECT_LT(below, 0.0f);
}

TEST(RangeIntValue, ToStringIsDecimal) {
    EXPECT_EQ(RangeIntValue(0, 100, 42).ToString(), "42");
    EXPECT_EQ(RangeIntValue(-100, 100, -7).ToString(), "-7");
    // INT_MIN has no positive counterpart in int, so a conversion that negated the number before
    // taking its digits would overflow here.
    EXPECT_EQ(RangeIntValue(INT_MIN, 0, INT_MIN).ToString(), "-2147483648");
}

struct OrdinalCase {
    int value;
    const char* expected;
};
void PrintTo(const OrdinalCase& c, std::ostream* os) { *os << c.value << " -> " << c.expected; }

class RangeIntOrdinal : public testing::TestWithParam<OrdinalCase> {};

TEST_P(RangeIntOrdinal, OnlyOneTwoThreeAreSpecial) {
    const auto c = GetParam();
    // The full int range keeps the constructor from clamping, so the text is made from the row's
    // own value.
    RangeIntValue v(INT_MIN, INT_MAX, c.value);
    EXPECT_EQ(v.ToOrdinalNumber(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeIntOrdinal,
                         testing::Values(OrdinalCase{0, "0th"}, OrdinalCase{1, "1st"}, OrdinalCase{2, "2nd"},
                                         OrdinalCase{3, "3rd"}, OrdinalCase{4, "4th"}, OrdinalCase{11, "11th"},
                                         OrdinalCase{12, "12th"}, OrdinalCase{13, "13th"},
                                         OrdinalCase{21, "21th"}, OrdinalCase{22, "22th"},
                                         OrdinalCase{101, "101th"}, OrdinalCase{-1, "-1th"}));

// ---------------------------------------------------------------- RangeFloatValue

TEST(RangeFloatValue, ConstructorsClampAndFlag) {
    RangeFloatValue full(2.5f);
    EXPECT_EQ(full.Min, 0.0f);
    EXPECT_EQ(full.Max, 2.5f);
    EXPECT_EQ(full.Value, 2.5f);
    EXPECT_TRUE(full.CheckUpdated());
    EXPECT_FALSE(full.CheckUpdated());

    // A clamped result is the stored limit itself, not a computed number, so exact comparison is
    // right here.
    EXPECT_EQ(RangeFloatValue(0.0f, 1.0f, 1.5f).Value, 1.0f);
    EXPECT_EQ(RangeFloatValue(0.0f, 1.0f, -0.5f).Value, 0.0f);
    EXPECT_EQ(RangeFloatValue(0.0f, 1.0f, 0.25f).Value, 0.25f);
    // Min > Max: the maximum wins for a value above it, the minimum for one below both.
    EXPECT_EQ(RangeFloatValue(1.0f, 0.0f, 2.0f).Value, 0.0f);
    EXPECT_EQ(RangeFloatValue(1.0f, 0.0f, -1.0f).Value, 1.0f);
}

TEST(RangeFloatValue, StepsClampAndSetFlag) {
    RangeFloatValue v(0.0f, 1.0f, 0.5f);
    v.CheckUpdated();
    // A computed sum is compared with a tolerance, while results that land on a limit are compared
    // exactly.
    EXPECT_FLOAT_EQ(v.Increase(0.25f), 0.75f);
    EXPECT_TRUE(v.CheckUpdated());
    EXPECT_EQ(v.Increase(1.0f), 1.0f);
    EXPECT_TRUE(v.IsMax());
    EXPECT_FLOAT_EQ(v.Decrease(0.5f), 0.5f);
    EXPECT_EQ(v.Decrease(3.0f), 0.0f);
    EXPECT_TRUE(v.IsMin());
    EXPECT_EQ(v.Update(7.0f), 1.0f);
    v.Value = -3.0f;
    EXPECT_EQ(v.Adjust(), 0.0f);
    EXPECT_EQ(v.ForceMax(), 1.0f);
    EXPECT_EQ(v.ForceMin(), 0.0f);
    // The flag was last read after the first Increase. The changes made since then merge into one
    // raised flag, so one read returns true and the next false.
    EXPECT_TRUE(v.CheckUpdated());
    EXPECT_FALSE(v.CheckUpdated());
}

TEST(RangeFloatValue, MaxRatio) {
    EXPECT_FLOAT_EQ(RangeFloatValue(0.0f, 4.0f, 1.0f).MaxRatio(), 0.25f);
    EXPECT_TRUE(std::isnan(RangeFloatValue(2.0f, 2.0f, 2.0f).MaxRatio()));
    RangeFloatValue v(2.0f, 2.0f, 2.0f);
    // Set by hand because the constructor would bring 3 back to 2. The ratio becomes 1 / 0,
    // whereas the value at the limit gives 0 / 0.
    v.Value = 3.0f;
    EXPECT_TRUE(std::isinf(v.MaxRatio()));
}

TEST(RangeFloatValue, ToStringIsShortestRoundTrip) {
    auto text = [](float f) {
        // The wide limits let the sample numbers through unclamped, so only the formatting is
        // under test.
        RangeFloatValue v(-1e30f, 1e30f, f);
        return v.ToString();
    };
    EXPECT_EQ(text(1.5f), "1.5");
    // 0.1f is not exactly 0.1. The text stops at the fewest digits that still read back as the
    // same float, not at the digits of the stored value.
    EXPECT_EQ(text(0.1f), "0.1");
    EXPECT_EQ(text(100.0f), "100");
    EXPECT_EQ(text(-2.0f), "-2");
    EXPECT_EQ(text(0.0f), "0");
    // One third has no short decimal form, so the check is that parsing the text restores the
    // identical float, whatever digits were chosen.
    EXPECT_EQ(std::stof(text(1.0f / 3.0f)), 1.0f / 3.0f);
}

// ---------------------------------------------------------------- ValueRangeInt / ValueRangeFloat

class ValueRangeTest : public testing::Test {
protected:
    // Runs before each test of this fixture, so the draws do not depend on which tests ran earlier
    // or in what order.
    void SetUp() override { engine::Random::InitState(20240611); }
};

TEST_F(ValueRangeTest, IntEndsInEitherOrderReachBothEnds) {
    for (const auto& range : {ValueRangeInt(5, 2), ValueRangeInt(2, 5)}) {
        EXPECT_EQ(range.Min(), 2);
        EXPECT_EQ(range.Max(), 5);
        std::set<int> seen;
        // If the four values are equally likely, the chance that 400 draws miss a given one is
        // 0.75 to the power of 400, about 1e-50. A missing value therefore points to an
        // unreachable end, not bad luck.
        for (int i = 0; i < 400; ++i) {
            const int r = range.Random();
            // ASSERT ends the test at the first value out of range, where EXPECT could report
            // hundreds of them.
            ASSERT_GE(r, 2);
            ASSERT_LE(r, 5);
            seen.insert(r);
        }
        EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    }
}

TEST_F(ValueRangeTest, IntUpperEndAtIntMaxIsReachable) {
    // The upper end is included in the draw. Turning it into an exclusive bound by adding 1 in int
    // would overflow at INT_MAX, which this range would expose.
    const ValueRangeInt range(INT_MAX, INT_MAX - 1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(range.Random());
    EXPECT_EQ(seen, (std::set<int>{INT_MAX - 1, INT_MAX}));
}

TEST_F(ValueRangeTest, IntEqualEndsGiveThatValue) {
    const ValueRangeInt range(-4, -4);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(range.Random(), -4);
}

TEST_F(ValueRangeTest, FloatEndsInEitherOrder) {
    const ValueRangeFloat range(3.5f, -1.0f);
    EXPECT_EQ(range.Min(), -1.0f);
    EXPECT_EQ(range.Max(), 3.5f);
    // Both start outside the interval, each on the far side, so the first draw replaces them both.
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 2000; ++i) {
        const float r = range.Random();
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 3.5f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // Spread over the whole interval, not stuck at one end or one half.
    EXPECT_LT(lo, -0.9f);
    // Each end strip is 0.1 wide out of 4.5, so an even spread puts about 44 of the 2000 draws in
    // it.
    EXPECT_GT(hi, 3.4f);
    EXPECT_EQ(ValueRangeFloat(0.75f, 0.75f).Random(), 0.75f);
}

// ---------------------------------------------------------------- MultiFlagsValue

TEST(MultiFlagsValue, MaskOperations) {
    MultiFlagsValue f;
    EXPECT_EQ(f.Value, MultiFlagsValue::Zero);
    EXPECT_TRUE(f.AllCleared());
    f.Set(0b0101);
    EXPECT_EQ(f.Value, 0b0101u);
    EXPECT_FALSE(f.AllCleared());
    // Any bit of the mask is enough.
    EXPECT_TRUE(f.Check(0b0011));
    EXPECT_TRUE(f.Check(0b0100));
    EXPECT_FALSE(f.Check(0b1010));
    // An empty mask shares no bit with the value, so the answer is false. The check by names below
    // answers true for an empty list.
    EXPECT_FALSE(f.Check(0));
    // Only the bits of the mask are removed: 0101 without 0001 leaves 0100.
    f.Clear(0b0001);
    EXPECT_EQ(f.Value, 0b0100u);
    f.Set(0x80000000u);
    EXPECT_TRUE(f.Check(0x80000000u));
    f.ClearAll();
    EXPECT_TRUE(f.AllCleared());
}

// ---------------------------------------------------------------- MultiStringFlagsValue

TEST(MultiStringFlagsValue, NameCheckWantsAllWhileMaskCheckWantsAny) {
    // A name's position in this list gives its bit, so a is 0b01 and b is 0b10. Reordering the
    // names changes the meaning of a stored Value.
    MultiStringFlagsValue f({"a", "b"});
    f.Set(std::vector<std::string>{"a"});
    EXPECT_FALSE(f.Check(std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(f.Check(std::vector<std::string>{"a"}));
    // Only bit 0 is set, yet the mask 0b11 passes because one shared bit is enough. The name list
    // with the same two bits failed above.
    EXPECT_TRUE(f.Check(3u));
    // An overload declared in a derived class hides base functions of the same name unless it
    // brings them in, so the mask check is called both directly and through the base reference.
    const MultiFlagsValue& asMask = f;
    EXPECT_TRUE(asMask.Check(3u));
    f.Set(std::vector<std::string>{"b"});
    EXPECT_TRUE(f.Check(std::vector<std::string>{"a", "b"}));
    f.Clear(std::vector<std::string>{"a"});
    EXPECT_EQ(f.Value, 0b10u);
    EXPECT_FALSE(f.Check(std::vector<std::string>{"a"}));
}

TEST(MultiStringFlagsValue, UnknownNamesAndEmptyList) {
    MultiStringFlagsValue f({"a", "b"});
    EXPECT_EQ(f.GetFlagFromName("c"), 0u);
    EXPECT_EQ(f.GetFlagFromName("A"), 0u);  // exact comparison
    // The unknown name contributes 0, so a and b are still set and nothing is reported.
    f.Set(std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(f.Value, 0b11u);
    // An unknown name makes the check fail even though a is set. Merging the names into one mask
    // would lose this, because c adds no bit and the mask would equal that of a alone.
    EXPECT_FALSE(f.Check(std::vector<std::string>{"a", "c"}));
    // With no name to miss, the check passes, and it does so whether or not flags are set.
    EXPECT_TRUE(f.Check(std::vector<std::string>{}));
    f.ClearAll();
    EXPECT_TRUE(f.Check(std::vector<std::string>{}));
    f.Clear(std::vector<std::string>{"c"});
    EXPECT_TRUE(f.AllCleared());
}

TEST(MultiStringFlagsValue, IndexFromThirtyTwoReusesLowBits) {
    std::vector<std::string> names;
    // Forty names exceed the 32 bits by eight, so n32 to n39 fall back on the bits of n0 to n7.
    for (int i = 0; i < 40; ++i) names.push_back("n" + std::to_string(i));
    MultiStringFlagsValue f(names);
    EXPECT_EQ(f.GetFlagFromName("n0"), 1u);
    EXPECT_EQ(f.GetFlagFromName("n5"), 1u << 5);
    EXPECT_EQ(f.GetFlagFromName("n31"), 1u << 31);
    EXPECT_EQ(f.GetFlagFromName("n32"), 1u);
    EXPECT_EQ(f.GetFlagFromName("n33"), 1u << 1);
    // n32 and n0 share bit 0, so setting one also sets the other. Names stay distinct only within
    // the first 32 positions.
    f.Set(std::vector<std::string>{"n32"});
    EXPECT_TRUE(f.Check(std::vector<std::string>{"n0"}));
    EXPECT_EQ(f.Value, 1u);
}

TEST(MultiStringFlagsValue, DuplicateNameUsesFirstIndex) {
    MultiStringFlagsValue f({"x", "a", "a"});
    // The lookup stops at index 1, so bit 2, the place of the second a, cannot be reached by name.
    EXPECT_EQ(f.GetFlagFromName("a"), 0b010u);
}

// ---------------------------------------------------------------- Lot

namespace {

// The id records an entry's place in the list, so a test can tell which one was drawn even when
// weights are equal.
struct Prize : Lot::ILotData {
    int id = 0;
    float ratio = 0.0f;
    Prize(int i, float r) : id(i), ratio(r) {}
    float GetRatio() const override { return ratio; }
};

std::vector<Prize> Prizes(std::initializer_list<float> weights) {
    std::vector<Prize> out;
    int id = 0;
    for (float w : weights) out.emplace_back(id++, w);
    return out;
}

}  // namespace

struct PickCase {
    std::vector<float> weights;
    float r;
    int expectedId;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << "weights ";
    for (size_t i = 0; i < c.weights.size(); ++i) *os << (i ? "," : "") << c.weights[i];
    *os << " r " << c.r << " -> " << c.expectedId;
}

class LotPick : public testing::TestWithParam<PickCase> {};

TEST_P(LotPick, WalksWeightsInOrder) {
    const auto& c = GetParam();
    std::vector<Prize> prizes;
    for (size_t i = 0; i < c.weights.size(); ++i) prizes.emplace_back(static_cast<int>(i), c.weights[i]);
    // Gacha subtracts the weights from r in order and stops once the rest is zero or less. For
    // weights 2,2,2 and r 4 the rest goes 2, 0 and picks id 1; for r 4.5 it goes 2.5, 0.5, -1.5
    // and picks id 2.
    EXPECT_EQ(Lot::Gacha(prizes, c.r).id, c.expectedId);
}

// For weights 1,3 and r 4.5 the rest goes 3.5, 0.5 and never reaches zero, so the walk ends
// without a hit and the first entry is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotPick,
    testing::Values(
        // Zero weights ahead of the only real one: r = 0 stops at the very first entry.
        PickCase{{0, 0, 1}, 0.0f, 0}, PickCase{{0, 0, 1}, 1e-6f, 2}, PickCase{{0, 0, 1}, 0.5f, 2},
        PickCase{{0, 0, 1}, 1.0f, 2},
        // Boundaries land on the earlier entry (r <= 0 after subtraction).
        PickCase{{1, 3}, 1.0f, 0}, PickCase{{1, 3}, 1.5f, 1}, PickCase{{1, 3}, 4.0f, 1},
        PickCase{{2, 2, 2}, 4.0f, 1}, PickCase{{2, 2, 2}, 4.5f, 2},
        // A draw past the total (only reachable through rounding) falls back to the first.
        PickCase{{1, 3}, 4.5f, 0},
        // All weights zero: total 0, r 0, first entry.
        PickCase{{0, 0}, 0.0f, 0}));

TEST(Lot, EmptyListIsAnIndexError) {
    const std::vector<Prize> none;
    // The fallback to the first entry needs a first entry, so an empty list throws whether r is
    // drawn or passed in.
    EXPECT_THROW(Lot::Gacha(none), std::out_of_range);
    EXPECT_THROW(Lot::Gacha(none, 0.0f), std::out_of_range);
}

TEST(Lot, RandomDrawFollowsWeights) {
    // This test has no fixture to seed for it, so it sets the state itself and gets the same
    // counts on each run.
    engine::Random::InitState(77);
    const auto prizes = Prizes({1.0f, 3.0f});
    constexpr int kDraws = 20000;
    int first = 0, second = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int id = Lot::Gacha(prizes).id;
        (id == 0 ? first : second)++;
    }
    EXPECT_EQ(first + second, kDraws);
    // Expected 5000 / 15000, sd about 61: the band is over eight sd wide on each side.
    EXPECT_NEAR(first, kDraws / 4, 500);
    EXPECT_NEAR(second, kDraws * 3 / 4, 500);
}

TEST(Lot, RandomDrawSkipsZeroWeights) {
    engine::Random::InitState(5);
    const auto prizes = Prizes({0.0f, 0.0f, 1.0f});
    // A draw of exactly 0 would stop at id 0, as in the table above, so the result also relies on
    // this seed giving no such draw.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(Lot::Gacha(prizes).id, 2);
}

TEST(Lot, AcceptsPointerEntries) {
    std::vector<std::shared_ptr<Prize>> prizes{std::make_shared<Prize>(10, 1.0f), std::make_shared<Prize>(11, 1.0f)};
    // Here r goes 1.5, 0.5, -0.5, which picks the second entry. The result is the pointer held in
    // the list, so the comparison is by identity.
    EXPECT_EQ(Lot::Gacha(prizes, 1.5f), prizes[1]);
    const Prize a(20, 0.0f), b(21, 5.0f);
    std::vector<const Prize*> raw{&a, &b};
    // The first entry has weight 0, so a draw above 0 passes over it and ends at the second.
    EXPECT_EQ(Lot::Gacha(raw), &b);
}

// ---------------------------------------------------------------- Memory

TEST(Memory, NewReplacesWithDefaultAndReturnsTheVariable) {
    int n = 5;
    int& got = Memory::New(n);
    EXPECT_EQ(n, 0);
    // Comparing addresses shows that the result refers to the caller's variable and not to a copy.
    EXPECT_EQ(&got, &n);

    std::vector<int> list{1, 2, 3};
    EXPECT_TRUE(Memory::New(list).empty());
    EXPECT_TRUE(list.empty());

    struct Box {
        int x = 9;
    };
    auto old = std::make_shared<Box>();
    // Moves the old object away from its default of 9, so the later check can tell a new Box from
    // the old one.
    old->x = 1;
    // The second owner keeps the first Box alive. Without it the allocator could reuse the address
    // and the pointers could not be compared meaningfully.
    std::shared_ptr<Box> p = old;
    Memory::New(p);
    // For a smart pointer the replacement is a new default object, not a null pointer. ASSERT
    // stops the test before p is dereferenced below.
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, old);
    EXPECT_EQ(p->x, 9);

    std::unique_ptr<Box> u;
    // A pointer that starts out null is filled in the same way.
    EXPECT_EQ(Memory::New(u)->x, 9);
}

// ---------------------------------------------------------------- Operator / IReference

TEST(Operator, LiveObjectIsTrueAbsentIsFalse) {
    static_assert(!std::is_convertible_v<Operator, bool>, "presence must be asked for explicitly");
    // Needed so that deleting a derived object through an Operator pointer is well defined.
    static_assert(std::has_virtual_destructor_v<Operator>);
    TQOperator live;
    EXPECT_TRUE(static_cast<bool>(live));
    EXPECT_FALSE(!live);
    // IsPresent takes a pointer and needs no object, so absence can be asked about without calling
    // a member on null, which would be undefined.
    EXPECT_TRUE(Operator::IsPresent(&live));
    const Operator* absent = nullptr;
    EXPECT_FALSE(Operator::IsPresent(absent));
}

namespace {

struct Record {
    int score = 0;
    std::string name;
};

// The class names itself as the second template argument, which is how GetInst can return a
// GoodRef pointer and not one to the base.
class GoodRef : public TQReference<Record, GoodRef> {
public:
    GoodRef() = default;
    explicit GoodRef(Record r) : TQReference(std::move(r)) {}
    int Extra() const { return 42; }
};

// Names the wrong concrete type, as a copy-pasted declaration would.
class WrongRef : public IReference<Record, GoodRef> {};

}  // namespace

TEST(IReference, InstIsTheObjectAsItsSubclass) {
    GoodRef g;
    EXPECT_EQ(g.GetInst(), &g);
    // Extra exists only on the subclass, so this line compiles only if GetInst has the concrete
    // type.
    EXPECT_EQ(g.GetInst()->Extra(), 42);
    const GoodRef& cg = g;
    EXPECT_EQ(cg.GetInst(), &g);
    EXPECT_EQ(g.GetData().score, 0);
}

TEST(IReference, DataConstructorAndSetData) {
    GoodRef g(Record{7, "kai"});
    EXPECT_EQ(g.GetData().score, 7);
    EXPECT_EQ(g.GetData().name, "kai");
    g.SetData(Record{9, "ren"});
    EXPECT_EQ(g.GetData().score, 9);
    EXPECT_EQ(g.GetData().name, "ren");
    const Record fresh = g.CreateDataInst();
    EXPECT_EQ(fresh.score, 0);
    EXPECT_TRUE(fresh.name.empty());
    EXPECT_EQ(g.GetData().score, 9);  // creating an instance does not touch the wrapped one
}

TEST(IReference, CopyKnowsItselfNotTheSource) {
    GoodRef a(Record{1, "a"});
    ASSERT_EQ(a.GetInst(), &a);  // cache the source's self first
    // If the copy took over the cached self pointer, b.GetInst() would return the address of a,
    // and would dangle once a was gone.
    GoodRef b = a;
    EXPECT_EQ(b.GetInst(), &b);
    EXPECT_EQ(b.GetData().score, 1);
    GoodRef c;
    c = a;
    EXPECT_EQ(c.GetInst(), &c);
    // The check above has already made c look up itself, so the move starts from a source that
    // knows its own address and must not hand it on.
    GoodRef d = std::move(c);
    EXPECT_EQ(d.GetInst(), &d);
}

TEST(IReference, WrongSubclassIsACastError) {
    WrongRef w;
    // Constructing the object succeeds; the mismatch shows only when GetInst looks for a GoodRef
    // and finds none.
    EXPECT_THROW(w.GetInst(), std::bad_cast);
    const WrongRef& cw = w;
    // The const overload is called separately, so it has to make the same check.
    EXPECT_THROW(cw.GetInst(), std::bad_cast);
    EXPECT_TRUE(static_cast<bool>(w));  // still a live Operator
}

// ---------------------------------------------------------------- error types

template <typename E>
class LibraryError : public testing::Test {};

using ErrorTypes = testing::Types<ClosedLoopException, NotLoadedException, UnsupportedOperationException,
                                  UnsupportedTypeException, UnsupportedValueException>;
// Each test below runs once for each listed type. A new error type gets the same checks by being
// added to the list.
TYPED_TEST_SUITE(LibraryError, ErrorTypes);

TYPED_TEST(LibraryError, ThreeConstructors) {
    static_assert(std::is_base_of_v<std::runtime_error, TypeParam>);

    const TypeParam plain;
    EXPECT_STRNE(plain.what(), "");
    EXPECT_EQ(plain.InnerException(), nullptr);

    const TypeParam withMessage("ロードが再帰しています");
    // The comparison is byte by byte, so text outside ASCII has to come back unchanged.
    EXPECT_STREQ(withMessage.what(), "ロードが再帰しています");
    EXPECT_EQ(withMessage.InnerException(), nullptr);

    std::exception_ptr cause;
    try {
        throw std::invalid_argument("bad row");
    } catch (...) {
        // The exception_ptr keeps the exception alive after this handler ends, so it can be handed
        // to another error as its cause.
        cause = std::current_exception();
    }
    const TypeParam chained("outer", cause);
    EXPECT_STREQ(chained.what(), "outer");
    // Has to be an ASSERT, because rethrowing a null exception_ptr is undefined.
    ASSERT_NE(chained.InnerException(), nullptr);
    try {
        // Rethrowing and catching by the original type shows that the cause keeps its type as well
        // as its message.
        std::rethrow_exception(chained.InnerException());
        FAIL() << "inner error not rethrown";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "bad row");
    }
}

TYPED_TEST(LibraryError, CatchableAsStdException) {
    try {
        throw TypeParam("boom");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "boom");
        // Leaves before the FAIL below, which is reached only when nothing was thrown.
        return;
    }
    FAIL() << "not caught as std::exception";
}
