/*
 * Pins down the behaviour of TQCurrency, an integer of unlimited size, and of the tables behind
 * its short display text such as 1.23K. Most tests walk a list of rows holding an input and its
 * expected result, with a trace naming the row that fails. Display text is checked in both
 * directions, then decimal parsing, byte form, arithmetic, comparison and conversion to built-in
 * types. Amounts beyond 64 bits are built from decimal text, and errors are expected as standard
 * exceptions.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "framework/currency/TQCurrency.h"
#include "framework/currency/TQNumberTable.h"
#include "framework/currency/TQStaticCurrency.h"
#include "framework/shell/TQAppDefine.h"

namespace {

std::string Digits(const std::string& head, size_t zeros) { return head + std::string(zeros, '0'); }
TQCurrency Big(const std::string& decimal) { return TQCurrency::Parse(decimal); }

struct TextCase {
    std::string in;
    std::string out;
};

// --- display text ---------------------------------------------------------------------------

TEST(CurrencyText, FormatsThreeSignificantDigitsWithTheStepSuffix) {
    // The digit count picks the suffix, one step for three digits, and the rest is cut, not
    // rounded: 1999999 gives 1.99M. Digits("456", 17) has 20 digits; six full groups of three take
    // 18 and select "ab", which leaves 45 before the point and 6 after it.
    const std::vector<TextCase> cases = {
        {"0", "0"},           {"5", "5.49"},        {"42", "42.1"},        {"100", "100"},
        {"999", "999"},       {"1000", "1.00K"},    {"1234", "1.23K"},     {"12345", "12.3K"},
        {"123456", "123K"},   {"1234567", "1.23M"}, {"1999999", "1.99M"},  {Digits("1", 9), "1.00B"},
        {Digits("45", 11), "4.50T"},                {Digits("1", 15), "1.00aa"},
        {Digits("456", 17), "45.6ab"},              {Digits("7", 90), "7.00az"},
        {Digits("7", 93), "7.00ba"},
        // Digits chain through the table for amounts too short for decimals: 2 -> 1 -> 8.
        {"2", "2.18"},        {"9", "9.63"},        {"10", "10.0"},        {"99", "99.6"},
        // Leading zeros are no digits of the amount.
        {"0001234", "1.23K"}, {"00", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TQCurrency::ToCurrencyStr(std::string_view(c.in)), c.out);
    }
}

TEST(CurrencyText, NegativeAmountsShowTheTextOfTheirMagnitude) {
    // The sign must not count as a digit: -100000 has six digits and shows as -100K, just like its
    // magnitude. Zero loses its sign.
    const std::vector<TextCase> cases = {
        {"-5", "-5.49"}, {"-100", "-100"}, {"-1000", "-1.00K"}, {"-100000", "-100K"}, {"-1234567", "-1.23M"}, {"-0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TQCurrency::ToCurrencyStr(std::string_view(c.in)), c.out);
    }
}

TEST(CurrencyText, ValueFormsAgreeWithTheDecimalText) {
    EXPECT_EQ(TQCurrency(1234).ToCurrencyStr(), "1.23K");
    // Cut toward zero here too; rounding would give -988K.
    EXPECT_EQ(TQCurrency::ToCurrencyStr(TQCurrency(-987654)), "-987K");
    EXPECT_EQ(TQAppDefine::MoneyString(TQCurrency(1234567)), "1.23M");
    EXPECT_EQ(TQAppDefine::MoneyString(TQCurrency()), "0");
}

TEST(CurrencyText, TheLastSuffixEndsAt2043DigitsAndLongerAmountsShowTheCeiling) {
    // The last suffix stands for 680 groups of three, so 2040 digits follow the leading ones.
    // Amounts of 2041 to 2043 digits fit it, here 12 and 2040 zeros as 12.0zz; a 1 with 2043 zeros
    // has 2044 digits and shows the ceiling 999zz.
    EXPECT_EQ(TQCurrency::ToCurrencyStr(std::string_view(Digits("12", 2040))), "12.0zz");
    EXPECT_EQ(Big(Digits("1", 2040)).ToCurrencyStr(), "1.00zz");
    EXPECT_EQ(Big(Digits("1", 2042)).ToCurrencyStr(), "100zz");
    EXPECT_EQ(Big(Digits("1", 2043)).ToCurrencyStr(), "999zz");
    EXPECT_EQ(Big(Digits("-1", 5000)).ToCurrencyStr(), "-999zz");
    EXPECT_EQ(Big(Digits("-1", 2042)).ToCurrencyStr(), "-100zz");
}

TEST(CurrencyText, FormattingATextThatIsNotAnIntegerRaises) {
    // Formatting is stricter than Parse: a leading plus sign or blank is refused here, while Parse
    // takes both.
    for (std::string bad : {"", "-", "12a", "1.5", " 12", "+12", "--1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TQCurrency::ToCurrencyStr(std::string_view(bad)), std::invalid_argument);
    }
}

TEST(CurrencyText, ParsesDisplayTextsToTheirDigits) {
    // The suffix says how many digits follow the whole part, and the decimals fill them from the
    // left: in 1.23K the K asks for three, so 23 is padded to 230 and gives 1230. Without a suffix
    // there is no room for decimals, so 5.49 gives 5. The result is text, not a number, which is
    // why 0.5K keeps its leading zero as 0500.
    const std::vector<TextCase> cases = {
        {"1.23K", "1230"},
        {"1.5M", Digits("15", 5)},
        {"12K", "12000"},
        {"123T", Digits("123", 12)},
        {"1.00aa", Digits("1", 15)},
        {"45.6ab", Digits("456", 17)},
        {"7", "7"},
        {"5.49", "5"},
        {"0", "0"},
        {"-1.23K", "-1230"},
        {"-100K", "-100000"},
        {"0.5K", "0500"},
        // More decimals than the suffix has digits are cut, not shifted in.
        {"1.2345K", "1234"},
        {"1.2345M", "1234500"},
        {"1.23456789M", "1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TQCurrency::ParseCurrencyStr(c.in), c.out);
    }
    EXPECT_EQ(TQCurrency::ParseCurrency("999zz"), Big(Digits("999", 2040)));
    EXPECT_EQ(TQCurrency::ParseCurrency("-1.5M"), TQCurrency(-1500000));
}

TEST(CurrencyText, FormattingThenParsingKeepsThreeSignificantDigits) {
    struct RoundTrip {
        int64_t value;
        int64_t back;
    };
    // Digits past the third are lost on purpose: 1234 shows as 1.23K and returns as 1230. The
    // value 5 shows as 5.49, but its made-up decimals are dropped again, so it survives unchanged.
    for (const RoundTrip& c : std::vector<RoundTrip>{
             {0, 0}, {5, 5}, {42, 42}, {999, 999}, {1234, 1230}, {987654321, 987000000}, {-1999, -1990}, {1000000, 1000000}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TQCurrency::ParseCurrency(TQCurrency(c.value).ToCurrencyStr()), TQCurrency(c.back));
    }
}

struct GarbageCase {
    // GoogleTest allows only letters, digits and underscores in a test name, so a case carries a
    // name of its own next to its text.
    const char* name;
    const char* text;
};
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class CurrencyGarbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(CurrencyGarbage, ParsingRaisesAFormatError) {
    const std::string text = GetParam().text;
    // Both entry points are checked, the one returning digit text and the one returning a value,
    // so neither may let a bad text through.
    EXPECT_THROW(TQCurrency::ParseCurrencyStr(text), std::invalid_argument);
    EXPECT_THROW(TQCurrency::ParseCurrency(text), std::invalid_argument);
}

// Suffixes are case-sensitive: K and aa exist, while 12k and 1.5AA must fail. The other rows cover
// a missing part, a repeated part or a stray character around an otherwise good amount.
INSTANTIATE_TEST_SUITE_P(
    Texts, CurrencyGarbage,
    ::testing::Values(GarbageCase{"Empty", ""}, GarbageCase{"SuffixOnly", "K"}, GarbageCase{"SignOnly", "-"},
                      GarbageCase{"UnknownSuffix", "1.5Q"}, GarbageCase{"UpperCasePair", "1.5AA"},
                      GarbageCase{"LowerCaseK", "12k"}, GarbageCase{"ThreeLetters", "999zzz"},
                      GarbageCase{"SuffixTwice", "1K2K"}, GarbageCase{"SuffixFirst", "K12"},
                      GarbageCase{"TwoSuffixes", "1.5KM"}, GarbageCase{"TwoDots", "1.2.3K"},
                      GarbageCase{"TwoDotsNoSuffix", "5.4.9"}, GarbageCase{"NoIntegerDigits", ".5K"},
                      GarbageCase{"NoDecimalDigits", "1.K"}, GarbageCase{"LeadingSpace", " 1K"},
                      GarbageCase{"InnerSpace", "1 2K"}, GarbageCase{"DoubleSign", "--5"},
                      GarbageCase{"TrailingSign", "5-"}, GarbageCase{"PlusSign", "+5"},
                      GarbageCase{"Exponent", "1e3"}, GarbageCase{"Words", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is characters, not occurrences: "ab" is found twice in "abab", which gives 4. Matches
// do not overlap, so "aaa" holds "aa" once and gives 2.
TEST(CurrencyText, CountKeywrodCountsTheCharactersTakenByEveryOccurrence) {
    struct CountCase {
        std::string str, ch;
        int count;
    };
    for (const CountCase& c : std::vector<CountCase>{
             {"aaa", "a", 3}, {"abab", "ab", 4}, {"aaaa", "aa", 4}, {"aaa", "aa", 2}, {"1.23K", "K", 1}, {"1.23K", "M", 0},
             {"anything", "", 0}, {"", "a", 0}}) {
        SCOPED_TRACE(c.str + " / " + c.ch);
        EXPECT_EQ(TQCurrency::CountKeywrod(c.str, c.ch), c.count);
    }
}

TEST(CurrencyTables, SuffixesRunFromNoneThroughTheLetterPairs) {
    const auto& s = TQStaticCurrency::CURRENCY_REPRESENTATION();
    // 681 is the five entries from no suffix to T plus 26 * 26 letter pairs. A pair sits at 5 + 26
    // * first + second, counting letters from 0: "ba" is at 5 + 26 + 0 = 31 and "zz" at 5 + 650 +
    // 25 = 680.
    ASSERT_EQ(s.size(), 681u);
    const std::vector<std::pair<size_t, std::string>> expected = {
        {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "aa"}, {6, "ab"}, {30, "az"}, {31, "ba"}, {680, "zz"}};
    for (const auto& [index, suffix] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(s[index], suffix);
        EXPECT_EQ(TQStaticCurrency::IndexOfSuffix(suffix), static_cast<int>(index));
    }
    EXPECT_EQ(TQStaticCurrency::IndexOfSuffix("k"), -1);
    // Compares addresses: repeated calls must hand out the same table, not a new copy.
    EXPECT_EQ(&s, &TQStaticCurrency::CURRENCY_REPRESENTATION());
    EXPECT_EQ(TQStaticCurrency::MINIMUM_DIGIT_NUMBER, 3);
}

TEST(CurrencyTables, CreateNumberStrFollowsTheDigitChain) {
    struct ChainCase {
        std::string value;
        int length;
        std::string out;
    };
    // The chain starts at the last digit of the value, and the digit it yields is looked up next.
    // From 5 it runs 4, 9, 6, 3, 5, 4; from 13 it starts at 3 and gives 5, 4, 9. The digits 0 and
    // 7 lead to themselves, so 17 gives 777. These are the decimals shown for short amounts, such
    // as 5.49.
    for (const ChainCase& c : std::vector<ChainCase>{
             {"5", 6, "496354"}, {"2", 4, "1821"}, {"0", 3, "000"}, {"17", 3, "777"}, {"13", 3, "549"}, {"5", 0, ""}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TQNumberTable::CreateNumberStr(c.value, c.length), c.out);
    }
    EXPECT_THROW(TQNumberTable::CreateNumberStr("12a", 1), std::invalid_argument);
    EXPECT_THROW(TQNumberTable::CreateNumberStr("", 1), std::invalid_argument);
}

// --- decimal parsing and other texts --------------------------------------------------------

TEST(CurrencyParse, AcceptsOnlyWholeDecimalIntegers) {
    struct ParseCase {
        std::string text;
        bool ok;
        int64_t value;
    };
    // Blanks around the number and a sign directly before the digits are accepted, but not a blank
    // after the sign or between digits. Forms that other number parsers take, such as 0x10, 1.0
    // and 1e3, must fail.
    for (const ParseCase& c : std::vector<ParseCase>{
             {"42", true, 42}, {"  -42\t", true, -42}, {"+7", true, 7}, {"000123", true, 123}, {"-0", true, 0},
             {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {"1 2", false, 0}, {"12abc", false, 0},
             {"0x10", false, 0}, {"1.0", false, 0}, {"1,000", false, 0}, {"- 5", false, 0}, {"1e3", false, 0}}) {
        SCOPED_TRACE("'" + c.text + "'");
        // 99 is the value of no row, so a write by a failed parse would be noticed.
        TQCurrency parsed = 99;
        EXPECT_EQ(TQCurrency::TryParse(c.text, parsed), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed, TQCurrency(c.value));
            EXPECT_EQ(TQCurrency::Parse(c.text), TQCurrency(c.value));
        } else {
            EXPECT_EQ(parsed, TQCurrency(99)) << "a failed parse leaves the target alone";
            EXPECT_THROW(TQCurrency::Parse(c.text), std::invalid_argument);
        }
    }
}

TEST(CurrencyParse, StylesWidenOrNarrowTheAcceptedForms) {
    using S = TQCurrency::NumberStyles;
    // Hex digits are read as a plain magnitude: ff is 255, not -1.
    EXPECT_EQ(TQCurrency::Parse("ff", S::HexNumber), TQCurrency(255));
    // Separators may stand between digits; the next two lines refuse one at either end.
    EXPECT_EQ(TQCurrency::Parse("1,234,567", S::Integer | S::AllowThousands), TQCurrency(1234567));
    EXPECT_THROW(TQCurrency::Parse(",123", S::Integer | S::AllowThousands), std::invalid_argument);
    EXPECT_THROW(TQCurrency::Parse("123,", S::Integer | S::AllowThousands), std::invalid_argument);
    EXPECT_THROW(TQCurrency::Parse(" 5", S::None), std::invalid_argument);
    // Allowing a leading blank does not allow a sign along with it.
    EXPECT_THROW(TQCurrency::Parse("-5", S::AllowLeadingWhite), std::invalid_argument);
    TQCurrency::BigInteger big;
    // A 41-digit number fits no built-in integer, so this checks the form that fills a BigInteger.
    EXPECT_TRUE(TQCurrency::TryParse(Digits("1", 40), S::Integer, big));
    EXPECT_EQ(big.get_str(), Digits("1", 40));
}

TEST(CurrencyParse, ToStringFormats) {
    struct FormatCase {
        int64_t value;
        std::string format, out;
    };
    // The number after D or X is a least count of digits, and the sign is not part of it: -42 with
    // D5 gives -00042. It does not shorten, so 123456 with D2 stays whole. The case of X sets the
    // case of the hex digits, and a negative value shows as a sign and magnitude, -FF, unlike the
    // two's complement of ToByteArray.
    for (const FormatCase& c : std::vector<FormatCase>{
             {-42, "", "-42"}, {-42, "G", "-42"}, {42, "D5", "00042"}, {-42, "D5", "-00042"}, {123456, "D2", "123456"},
             {255, "X", "FF"}, {255, "x4", "00ff"}, {-255, "X", "-FF"}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TQCurrency(c.value).ToString(c.format), c.out);
    }
    for (std::string bad : {"Q", "D-1", "Dx", "G5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TQCurrency(1).ToString(bad), std::invalid_argument);
    }
}

TEST(CurrencyBytes, TwosComplementLittleEndianBothWays) {
    struct BytesCase {
        int64_t value;
        std::vector<uint8_t> bytes;
    };
    // The shortest form that still shows the sign in its top bit, lowest byte first. 128 needs a
    // second byte of zero, because 0x80 alone means -128; -129 is 0xFF7F and is stored as 7F, FF.
    // The rows run both ways, so a change to the layout has to be made in writing and reading
    // together.
    for (const BytesCase& c : std::vector<BytesCase>{{0, {0x00}},
                                                     {1, {0x01}},
                                                     {127, {0x7F}},
                                                     {128, {0x80, 0x00}},
                                                     {255, {0xFF, 0x00}},
                                                     {256, {0x00, 0x01}},
                                                     {-1, {0xFF}},
                                                     {-128, {0x80}},
                                                     {-129, {0x7F, 0xFF}},
                                                     {-256, {0x00, 0xFF}},
                                                     {INT64_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80}}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TQCurrency(c.value).ToByteArray(), c.bytes);
        EXPECT_EQ(TQCurrency(c.bytes), TQCurrency(c.value));
    }
    // No bytes at all stand for zero.
    EXPECT_EQ(TQCurrency(std::vector<uint8_t>{}), TQCurrency());
    const TQCurrency big = -Big(Digits("98765", 60));
    EXPECT_EQ(TQCurrency(big.ToByteArray()), big);
}

// --- arithmetic -----------------------------------------------------------------------------

TEST(CurrencyMath, DivisionTruncatesTowardZeroAndTheRemainderFollowsTheDividend) {
    struct DivCase {
        int64_t a, b, q, r;
    };
    // Quotient and remainder must fit a = q * b + r: for -7 and 2 that is -3 * 2 - 1. Rounding
    // down would give -4 and 1 instead. The operators and DivRem are held to the same numbers.
    for (const DivCase& c : std::vector<DivCase>{{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {1, 5, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        EXPECT_EQ(TQCurrency(c.a) / c.b, TQCurrency(c.q));
        EXPECT_EQ(TQCurrency(c.a) % c.b, TQCurrency(c.r));
        TQCurrency rem;
        EXPECT_EQ(TQCurrency::DivRem(c.a, c.b, rem), TQCurrency(c.q));
        EXPECT_EQ(rem, TQCurrency(c.r));
    }
}

TEST(CurrencyMath, DividingByZeroRaisesInsteadOfTrapping) {
    TQCurrency rem = 5;
    EXPECT_THROW(TQCurrency(1) / 0, std::domain_error);
    EXPECT_THROW(TQCurrency(1) % 0, std::domain_error);
    EXPECT_THROW(TQCurrency::DivRem(1, 0, rem), std::domain_error);
    EXPECT_THROW(TQCurrency::ModPow(2, 3, 0), std::domain_error);
    // Ratio divides its argument by the object it is called on, so here the object itself is the
    // zero divisor.
    EXPECT_THROW(TQCurrency(0).Ratio(1), std::domain_error);
    // The failed DivRem must leave its output argument as it was.
    EXPECT_EQ(rem, TQCurrency(5));
}

TEST(CurrencyMath, PowersAndDivisors) {
    EXPECT_EQ(TQCurrency::Pow(10, 30), Big(Digits("1", 30)));
    EXPECT_EQ(TQCurrency::Pow(-2, 3), TQCurrency(-8));
    EXPECT_EQ(TQCurrency::Pow(7, 0), TQCurrency(1));
    EXPECT_THROW(TQCurrency::Pow(2, -1), std::out_of_range);
    EXPECT_THROW(TQCurrency::ModPow(2, -1, 5), std::out_of_range);
    struct ModPowCase {
        int64_t v, e, m;
    };
    for (const ModPowCase& c : std::vector<ModPowCase>{{4, 13, 497}, {-2, 3, 5}, {-2, 2, 5}, {-3, 3, 9}, {5, 3, -7}, {0, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.v) + "^" + std::to_string(c.e) + " mod " + std::to_string(c.m));
        // Pow followed by Remainder is the reference, so ModPow must give the same sign for
        // negative bases and moduli, as with -8 modulo 5. This works out the whole power and takes
        // an int exponent, so exponents in the rows have to stay small.
        EXPECT_EQ(TQCurrency::ModPow(c.v, c.e, c.m), TQCurrency::Remainder(TQCurrency::Pow(c.v, static_cast<int>(c.e)), c.m));
    }
    EXPECT_EQ(TQCurrency::GreatestCommonDivisor(-12, 18), TQCurrency(6));
    EXPECT_EQ(TQCurrency::Abs(-5), TQCurrency(5));
    EXPECT_EQ(TQCurrency::Negate(5), TQCurrency(-5));
}

TEST(CurrencyMath, RateRatioMinAndMax) {
    struct RateCase {
        int64_t value;
        int rate;
        int64_t out;
    };
    // The rate is a percentage and the result is cut toward zero: 7 at 150% is 10.5 and gives 10,
    // and -7 gives -10. Cutting also makes 1 at 99% worth 0.
    for (const RateCase& c : std::vector<RateCase>{{7, 150, 10}, {-7, 150, -10}, {200, 50, 100}, {1, 99, 0}, {-1, 99, 0}, {10, -30, -3}}) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.rate) + "%");
        EXPECT_EQ(TQCurrency(c.value).RateCalculation(c.rate), TQCurrency(c.out));
    }
    // Ratio is the argument over the object, cut to nine decimals: 1 / 3 gives 0.333333333, and -2
    // / 3 ends in 6 where rounding would end in 7.
    EXPECT_DOUBLE_EQ(TQCurrency(3).Ratio(1), 0.333333333);
    EXPECT_DOUBLE_EQ(TQCurrency(3).Ratio(-2), -0.666666666);
    // Both amounts have 101 digits, yet their quotient must still come out exact.
    EXPECT_DOUBLE_EQ(Big(Digits("4", 100)).Ratio(Big(Digits("1", 100))), 0.25);
    EXPECT_EQ(TQCurrency::Min({3, -2, 5}), TQCurrency(-2));
    EXPECT_EQ(TQCurrency::Max({3, -2, 5}), TQCurrency(5));
    EXPECT_EQ(TQCurrency::Max({Big(Digits("1", 30))}), Big(Digits("1", 30)));
    // An empty list has no smallest value, so it raises instead of returning zero.
    EXPECT_THROW(TQCurrency::Min({}), std::out_of_range);
    EXPECT_THROW(TQCurrency::Max(std::span<const TQCurrency>{}), std::out_of_range);
}

TEST(CurrencyMath, UnaryAndBitwiseOperators) {
    TQCurrency v = 41;
    // The order of these lines matters, since v carries over: prefix forms return the new value,
    // postfix forms the old one, and the plain checks between them show what was stored.
    EXPECT_EQ(++v, TQCurrency(42));
    EXPECT_EQ(v--, TQCurrency(42));
    EXPECT_EQ(v, TQCurrency(41));
    EXPECT_EQ(--v, TQCurrency(40));
    EXPECT_EQ(v++, TQCurrency(40));
    EXPECT_EQ(v, TQCurrency(41));
    EXPECT_EQ(~TQCurrency(41), TQCurrency(-42));
    EXPECT_EQ(-TQCurrency(41), TQCurrency(-41));
    EXPECT_EQ(+TQCurrency(-41), TQCurrency(-41));
    // Negative values act as two's complement, sign-extended.
    EXPECT_EQ(TQCurrency(-6) & TQCurrency(3), TQCurrency(2));
    // -8 ends in binary 1000 with ones above it, so setting the bits of 5 gives an ending of 1101,
    // which is -3.
    EXPECT_EQ(TQCurrency(-8) | TQCurrency(5), TQCurrency(-3));
    EXPECT_EQ(TQCurrency(-1) ^ TQCurrency(5), TQCurrency(-6));
    struct ShiftCase {
        int64_t v;
        int by;
        int64_t left, right;
    };
    // A negative count shifts the other way: 12 << -1 is 6 and 12 >> -1 is 24. Right shifts round
    // down, so -5 >> 1 is -3, while dividing -5 by 2 would cut to -2.
    for (const ShiftCase& c : std::vector<ShiftCase>{{3, 2, 12, 0}, {-5, 1, -10, -3}, {12, -1, 6, 24}, {1, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.v) + " by " + std::to_string(c.by));
        EXPECT_EQ(TQCurrency(c.v) << c.by, TQCurrency(c.left));
        EXPECT_EQ(TQCurrency(c.v) >> c.by, TQCurrency(c.right));
    }
    TQCurrency sum = 5;
    sum += 10;
    sum *= 3;
    sum -= 1;
    EXPECT_EQ(sum, TQCurrency(44));
}

TEST(CurrencyMath, PropertiesOfTheValue) {
    struct PropCase {
        std::string value;
        bool one, zero, pow2, even;
        int sign;
    };
    // The long number is 2 to the power of 100, which checks these properties beyond 64 bits. 1
    // counts as a power of two; zero and the negative values do not.
    for (const PropCase& c : std::vector<PropCase>{{"0", false, true, false, true, 0},
                                                   {"1", true, false, true, false, 1},
                                                   {"2", false, false, true, true, 1},
                                                   {"6", false, false, false, true, 1},
                                                   {"-1", false, false, false, false, -1},
                                                   {"-2", false, false, false, true, -1},
                                                   {"1267650600228229401496703205376", false, false, true, true, 1}}) {
        SCOPED_TRACE(c.value);
        const TQCurrency v = Big(c.value);
        EXPECT_EQ(v.IsOne(), c.one);
        EXPECT_EQ(v.IsZero(), c.zero);
        EXPECT_EQ(v.IsPowerOfTwo(), c.pow2);
        EXPECT_EQ(v.IsEven(), c.even);
        EXPECT_EQ(v.Sign(), c.sign);
    }
    EXPECT_TRUE(TQCurrency::One().IsOne());
    EXPECT_EQ(TQCurrency::MinusOne(), TQCurrency(-1));
    EXPECT_TRUE(TQCurrency::Zero().IsZero());
}

TEST(CurrencyMath, LogarithmsHoldBeyondTheRangeOfADouble) {
    EXPECT_NEAR(TQCurrency::Log10(Big(Digits("1", 50))), 50.0, 1e-12);
    // 10 to the power of 1000 is far above the largest double, about 1.8e308, so converting the
    // value first and then taking the logarithm would give infinity.
    EXPECT_NEAR(TQCurrency::Log10(Big(Digits("1", 1000))), 1000.0, 1e-9);
    EXPECT_NEAR(TQCurrency::Log(Big(Digits("1", 1000))), 1000.0 * std::log(10.0), 1e-9);
    EXPECT_NEAR(TQCurrency::Log(8, 2.0), 3.0, 1e-12);
    EXPECT_TRUE(std::isnan(TQCurrency::Log(-1)));
    EXPECT_TRUE(std::isnan(TQCurrency::Log10(-1)));
    // The logarithm of 1 is zero, so base 1 has no defined result and gives NaN. Negative values
    // do the same, while zero gives minus infinity; none of them raises.
    EXPECT_TRUE(std::isnan(TQCurrency::Log(8, 1.0)));
    EXPECT_EQ(TQCurrency::Log(0), -std::numeric_limits<double>::infinity());
}

// --- comparison and conversion -------------------------------------------------------------

TEST(CurrencyCompare, ComparesAsNumbersWhateverTheIntegerTypeOnEitherSide) {
    // The largest unsigned value does not fit int64_t; passing it through that type would turn it
    // into -1 and reverse the comparisons below.
    const TQCurrency maxU64 = UINT64_MAX;
    EXPECT_TRUE(maxU64 > INT64_MAX);
    EXPECT_TRUE(INT64_MAX < maxU64);
    EXPECT_TRUE(maxU64 == UINT64_MAX);
    EXPECT_TRUE(UINT64_MAX == maxU64);
    // Plain C++ would turn -1 into a huge unsigned number here.
    EXPECT_TRUE(TQCurrency(-1) < 0u);
    EXPECT_TRUE(0u > TQCurrency(-1));
    EXPECT_TRUE(TQCurrency(INT64_MIN) <= INT64_MIN);
    EXPECT_TRUE(TQCurrency(5) != 6);
    EXPECT_TRUE(TQCurrency(5) >= 5);
    EXPECT_LT(TQCurrency(-1).CompareTo(0u), 0);
    EXPECT_GT(maxU64.CompareTo(INT64_MAX), 0);
    EXPECT_EQ(TQCurrency(7).CompareTo(TQCurrency::BigInteger(7)), 0);
    // Compared as text, "2" would come after "10".
    EXPECT_EQ(TQCurrency::Compare(2, 10), -1);
    EXPECT_TRUE(maxU64.Equals(UINT64_MAX));
    // Both have the same 64 bits set, so a comparison of raw machine words would call them equal.
    EXPECT_FALSE(TQCurrency(-1).Equals(UINT64_MAX));
    EXPECT_TRUE(TQCurrency(3).Equals(TQCurrency::BigInteger(3)));
}

TEST(CurrencyCompare, EqualValuesHashAlike) {
    // The same number reached in two ways, once parsed and once as a sum, since the hash must
    // depend on the value and not on how it was made.
    EXPECT_EQ(Big(Digits("12", 40)).GetHashCode(), (Big(Digits("1", 41)) + Big(Digits("2", 40))).GetHashCode());
    EXPECT_EQ((TQCurrency(1) << 200).GetHashCode(), TQCurrency::Pow(2, 200).GetHashCode());
    // The sign must enter the hash as well, as the magnitudes are the same here.
    EXPECT_NE(TQCurrency(1).GetHashCode(), TQCurrency(-1).GetHashCode());
}

TEST(CurrencyConvert, IntegersRoundTripAtTheirLimits) {
    EXPECT_EQ(static_cast<int64_t>(TQCurrency(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(static_cast<int64_t>(TQCurrency(INT64_MAX)), INT64_MAX);
    EXPECT_EQ(static_cast<uint64_t>(TQCurrency(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(static_cast<int32_t>(TQCurrency(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(static_cast<int8_t>(TQCurrency(-128)), -128);
    EXPECT_EQ(static_cast<uint16_t>(TQCurrency(65535)), 65535);
    EXPECT_EQ(TQCurrency(UINT64_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(TQCurrency(INT64_MIN).ToString(), "-9223372036854775808");
}

TEST(CurrencyConvert, NarrowingOutOfRangeRaises) {
    // 128 and -129 are the first values outside int8_t on either side. The cast to void marks the
    // result as unused on purpose.
    EXPECT_THROW((void)static_cast<int8_t>(TQCurrency(128)), std::overflow_error);
    EXPECT_THROW((void)static_cast<int8_t>(TQCurrency(-129)), std::overflow_error);
    EXPECT_THROW((void)static_cast<uint32_t>(TQCurrency(-1)), std::overflow_error);
    // The addition is done on the TQCurrency, where it cannot wrap, and the conversion is what
    // must raise.
    EXPECT_THROW((void)static_cast<uint64_t>(TQCurrency(UINT64_MAX) + 1), std::overflow_error);
    EXPECT_THROW((void)static_cast<int64_t>(TQCurrency(INT64_MIN) - 1), std::overflow_error);
    EXPECT_THROW((void)static_cast<int64_t>(TQCurrency(UINT64_MAX)), std::overflow_error);
}

TEST(CurrencyConvert, FloatingPointCutsTowardZero) {
    EXPECT_EQ(TQCurrency(2.9f), TQCurrency(2));
    EXPECT_EQ(TQCurrency(-2.9f), TQCurrency(-2));
    // 1e20 is held exactly by a double, so full equality with the decimal text can be demanded.
    EXPECT_EQ(TQCurrency(1e20), Big(Digits("1", 20)));
    EXPECT_THROW((void)TQCurrency(std::nan("")), std::overflow_error);
    EXPECT_THROW((void)TQCurrency(std::numeric_limits<float>::infinity()), std::overflow_error);
    EXPECT_DOUBLE_EQ(static_cast<double>(Big(Digits("123", 40))), 1.23e42);
    EXPECT_FLOAT_EQ(static_cast<float>(TQCurrency(-1500)), -1500.0f);
    // Too large for a double gives infinity with the right sign and does not raise, in contrast to
    // the integer conversions above.
    EXPECT_EQ(static_cast<double>(Big(Digits("1", 400))), std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<double>(Big(Digits("-1", 400))), -std::numeric_limits<double>::infinity());
}

TEST(CurrencyConvert, CopiesAreIndependentValues) {
    TQCurrency a = Big(Digits("5", 30));
    TQCurrency b = a;
    // Changes the copy only; if both shared their digits, the check on the original would fail.
    ++b;
    EXPECT_EQ(a, Big(Digits("5", 30)));
    const TQCurrency::BigInteger& out = a;
    EXPECT_EQ(out.get_str(), Digits("5", 30));
}

} // namespace
