/*
 * Checks how coin amounts become short display text. Format divides large amounts and appends a
 * suffix, then applies the number format, while FormatNumber applies the format alone. No engine
 * fixture is needed, as both are called as plain static functions.
 */
#include <string>
#include <gtest/gtest.h>
#include "game/ui/general/CoinView.h"

namespace {

using UITemplate::Scripts::General::CoinView;

// The name also becomes the gtest parameter name, so it must be unique in the table and made of
// letters, digits or underscores.
struct CoinCase {
    const char* name;
    float amount;
    const char* format;
    const char* expected;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class CoinViewFormat : public ::testing::TestWithParam<CoinCase> {};

// For example, 999999 is not above a million, so it is divided by 1000 and 999.999 rounds to
// "1000K", not "1M". With "F1", 1550 gives "1.5K", because the float nearest to 1.55 lies slightly
// below it.
TEST_P(CoinViewFormat, Abbreviates) {
    const CoinCase& c = GetParam();
    EXPECT_EQ(CoinView::Format(c.amount, c.format), c.expected);
}

// Thresholds are strict, the suffix is chosen before rounding, and "F" rounds half away from
// zero on the exact value of the quotient.
INSTANTIATE_TEST_SUITE_P(
    Table, CoinViewFormat,
    ::testing::Values(CoinCase{"Zero", 0.0f, "F0", "0"},
                      CoinCase{"BelowThousand", 999.0f, "F0", "999"},
                      CoinCase{"ThousandIsNotAbove", 1000.0f, "F0", "1000"},
                      CoinCase{"JustAboveThousand", 1000.5f, "F0", "1K"},
                      CoinCase{"RoundsUp", 1600.0f, "F0", "2K"},
                      CoinCase{"HalfAwayFromZero", 2500.0f, "F0", "3K"},
                      CoinCase{"SuffixBeforeRounding", 999999.0f, "F0", "1000K"},
                      CoinCase{"MillionIsNotAbove", 1000000.0f, "F0", "1000K"},
                      CoinCase{"JustAboveMillion", 1000001.0f, "F0", "1M"},
                      CoinCase{"Giga", 2.5e9f, "F0", "3G"},
                      CoinCase{"Tera", 1.5e12f, "F0", "2T"},
                      CoinCase{"PetaThresholdIsTheFloat", 1e15f, "F0", "1000T"},
                      CoinCase{"Peta", 2e15f, "F0", "2P"},
                      CoinCase{"Negative", -5000.0f, "F0", "-5000"},
                      CoinCase{"GeneralKeepsDecimals", 1600.0f, "", "1.6K"},
                      CoinCase{"GeneralShortest", 1234.0f, "", "1.234K"},
                      CoinCase{"GeneralSmall", 12.5f, "", "12.5"},
                      CoinCase{"GeneralWhole", 200.0f, "", "200"},
                      CoinCase{"OneDecimalExactValue", 1550.0f, "F1", "1.5K"},
                      CoinCase{"TwoDecimals", 1250.0f, "F2", "1.25K"}),
    [](const ::testing::TestParamInfo<CoinCase>& info) { return std::string(info.param.name); });

// Large numbers get separators here and no suffix.
TEST(CoinViewNumber, GroupsThousandsWithN) {
    EXPECT_EQ(CoinView::FormatNumber(1234567.0f, "N0"), "1,234,567");
    EXPECT_EQ(CoinView::FormatNumber(999.0f, "N0"), "999");
}

// An unknown format letter is tolerated and gives the same text as the empty format does.
TEST(CoinViewNumber, UnknownFormatFallsBackToShortest) {
    EXPECT_EQ(CoinView::FormatNumber(12.5f, "Q7"), "12.5");
}

} // namespace
