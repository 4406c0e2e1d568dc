/*
 * Holds portable::ToChars and portable::FromChars to the answers of std::to_chars and
 * std::from_chars, for float and double alike. Writing is compared as text over edge values and
 * random bit patterns. Reading is compared over a table of short strings by error code, stopping
 * point and the bits of the value. The last test joins the two halves: text from the portable
 * writer goes back through the portable reader and must give the number it came from.
 */
#include "engine/core/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// The printf/strtod versions are what the browser build runs; here they are held to the standard
// library's own floating-point charconv, text for text.
namespace {

namespace portable = engine::num::portable;

// A fmt of 0 picks the overload without a format argument, so it is a marker here and not a
// chars_format. The buffer has to hold the longest fixed text: the smallest double, about 5e-324,
// takes 326 characters, and the largest has 309 digits.
template <class F> std::string Std(F v, int fmt) {
    char buf[400];
    auto r = fmt == 0 ? std::to_chars(buf, buf + sizeof buf, v) : std::to_chars(buf, buf + sizeof buf, v, std::chars_format(fmt));
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class F> std::string Portable(F v, int fmt) {
    char buf[400];
    auto r = fmt == 0 ? portable::ToChars(buf, buf + sizeof buf, v)
                      : portable::ToChars(buf, buf + sizeof buf, v, std::chars_format(fmt));
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// The leading 0 is the overload without a format, see Std.
constexpr int kFormats[] = {0, static_cast<int>(std::chars_format::fixed), static_cast<int>(std::chars_format::scientific)};

template <class F> std::vector<F> EdgeValues() {
    using L = std::numeric_limits<F>;
    // Negative zero is listed apart from zero because its text carries the sign, "-0".
    std::vector<F> v = {F(0), -F(0), F(1), F(-1), F(0.1), F(0.3), F(2.5), F(100000), F(1e15), F(1e16), F(1e-4), F(1e-5),
                        F(123.456), F(-9.999999), F(1) / F(3), L::max(), L::lowest(), L::min(), L::denorm_min(),
                        L::epsilon(), L::infinity(), -L::infinity(), L::quiet_NaN()};
    // Beside each power of two the interval that reads back is lopsided.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; e += 3) {
        // The first exponent is that of the smallest subnormal: -125 - 24 = -149 for float, -1021
        // - 53 = -1074 for double. ldexp therefore never gives zero here, and the loop ends below
        // max_exponent, before infinity.
        const F p = std::ldexp(F(1), e);
        v.push_back(p);
        v.push_back(std::nextafter(p, F(0)));
        v.push_back(std::nextafter(p, L::infinity()));
    }
    return v;
}

// Bits must be as wide as F, since memcpy copies sizeof f bytes out of it. The seed is fixed, so a
// failing value comes up again on the next run. A pass adds one or two values, so the result can
// hold one more than count.
template <class F, class Bits> std::vector<F> RandomValues(int count) {
    std::mt19937_64 rng(20240611);
    std::vector<F> v;
    while (static_cast<int>(v.size()) < count) {
        const Bits bits = static_cast<Bits>(rng());
        F f;
        std::memcpy(&f, &bits, sizeof f);
        // Random bits can spell a NaN or an infinity; those are dropped here, which lets
        // ExpectRoundTrip compare with ==.
        if (std::isfinite(f)) v.push_back(f);
        // Also numbers of everyday size, where most text in the game falls.
        v.push_back(static_cast<F>(std::uniform_real_distribution<double>(-5000, 5000)(rng)));
    }
    return v;
}

template <class F> void ExpectSameText(const std::vector<F>& values) {
    for (F v : values)
        for (int fmt : kFormats) {
            const std::string expected = Std(v, fmt);
            if (std::isnan(v)) {
                // The sign of a NaN is the platform's; only the word is checked.
                EXPECT_NE(Portable(v, fmt).find("nan"), std::string::npos);
                continue;
            }
            // ASSERT leaves this helper at the first mismatch, so a broken writer reports one
            // value and not thousands; the calling test still goes on to its next set.
            ASSERT_EQ(Portable(v, fmt), expected) << "value " << expected << " format " << fmt;
        }
}

TEST(PortableToChars, FloatTextMatchesTheStandardLibrary) {
    ExpectSameText(EdgeValues<float>());
    ExpectSameText(RandomValues<float, uint32_t>(5000));
}

TEST(PortableToChars, DoubleTextMatchesTheStandardLibrary) {
    ExpectSameText(EdgeValues<double>());
    ExpectSameText(RandomValues<double, uint64_t>(5000));
}

// "12.5" fills the four bytes exactly, as no terminator is written; that is why the text is built
// from r.ptr. "125.5" needs five, and the overflow is reported with ptr at the end of the buffer.
TEST(PortableToChars, ReportsABufferTooSmallAndRefusesFormatsItDoesNotWrite) {
    char buf[4];
    auto r = portable::ToChars(buf, buf + sizeof buf, 12.5f);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(std::string(buf, r.ptr), "12.5");
    r = portable::ToChars(buf, buf + sizeof buf, 125.5f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
    r = portable::ToChars(buf, buf + sizeof buf, 1.0, std::chars_format::hex);
    EXPECT_EQ(r.ec, std::errc::invalid_argument);
}

struct ParseCase {
    const char* text;
    std::chars_format fmt;
};

class PortableFromChars : public ::testing::TestWithParam<ParseCase> {};

template <class F> void ExpectSameParse(const ParseCase& c) {
    const char* first = c.text;
    const char* last = c.text + std::strlen(c.text);
    // Both start at -7, so a failed parse that touches the value on one side only shows up in the
    // comparison below.
    F expected = F(-7), got = F(-7);
    const auto e = std::from_chars(first, last, expected, c.fmt);
    const auto g = portable::FromChars(first, last, got, c.fmt);
    EXPECT_EQ(g.ec, e.ec) << '"' << c.text << '"';
    EXPECT_EQ(g.ptr - first, e.ptr - first) << '"' << c.text << '"';
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
    } else {
        // Comparing bytes tells -0 from 0, which == would call equal. NaNs are handled above
        // because their bits may differ.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << '"' << c.text << "\" read " << got << " not " << expected;
    }
}

// The same text can fit one type and not the other: "1e-310" is a subnormal double but too small
// for a float, and "3.4028236e38" lies just past the largest float.
TEST_P(PortableFromChars, ReadsAsTheStandardLibraryDoes) {
    ExpectSameParse<float>(GetParam());
    ExpectSameParse<double>(GetParam());
}

constexpr auto G = std::chars_format::general;
constexpr auto Fx = std::chars_format::fixed;
constexpr auto Sc = std::chars_format::scientific;

// Many of these stop partway or fail, and the stopping point counts as much as the value. "12.5kg"
// is read up to the k, "1e" gives 1 and leaves the e, "1e5" as fixed stops after the 1, and "1.5"
// as scientific fails for want of an exponent. A leading plus or space is refused.
INSTANTIATE_TEST_SUITE_P(Texts, PortableFromChars,
                         ::testing::Values(ParseCase{"1.5", G}, ParseCase{"-0", G}, ParseCase{"0.1", G},
                                           ParseCase{"12.5kg", G}, ParseCase{".5", G}, ParseCase{"5.", G},
                                           ParseCase{".", G}, ParseCase{"-", G}, ParseCase{"", G},
                                           ParseCase{"+1", G}, ParseCase{" 1", G}, ParseCase{"1e", G},
                                           ParseCase{"1e+", G}, ParseCase{"2E-3", G}, ParseCase{"1e5x", G},
                                           ParseCase{"inf", G}, ParseCase{"-Infinity", G}, ParseCase{"infin", G},
                                           ParseCase{"NaN", G}, ParseCase{"nan(abc_1)", G}, ParseCase{"nan(", G},
                                           ParseCase{"0x1p3", G}, ParseCase{"1e400", G}, ParseCase{"-1e400", G},
                                           ParseCase{"1e-400", G}, ParseCase{"1e-310", G}, ParseCase{"1e-40", G},
                                           ParseCase{"3.4028236e38", G}, ParseCase{"0.30000000000000004", G},
                                           ParseCase{"123456789012345678901234567890", G}, ParseCase{"1e5", Fx},
                                           ParseCase{"1.5", Sc}, ParseCase{"1.5e2", Sc}, ParseCase{"7", Sc}));

template <class F, class Bits> void ExpectRoundTrip(int count) {
    for (F v : RandomValues<F, Bits>(count)) {
        char buf[64];
        const auto w = portable::ToChars(buf, buf + sizeof buf, v);
        F back = 0;
        const auto r = portable::FromChars(buf, w.ptr, back);
        ASSERT_EQ(r.ec, std::errc());
        // The reader has to use up the whole text; stopping early could still give a near value.
        ASSERT_EQ(r.ptr, w.ptr);
        ASSERT_EQ(back, v) << std::string(buf, w.ptr);
    }
}

TEST(PortableCharconv, WrittenTextReadsBackToTheSameValue) {
    ExpectRoundTrip<float, uint32_t>(5000);
    ExpectRoundTrip<double, uint64_t>(5000);
}

} // namespace
