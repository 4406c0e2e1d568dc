#pragma once
#include <string>
#include <string_view>
#include <vector>

// Constants of the compact money text (1.23K, 45.6aa).
class TQStaticCurrency {
public:
    // The suffix of each step of three digits: "" (none), "K", "M", "B", "T", then every pair of
    // lower-case letters in alphabetical order, "aa" … "zz" — 681 in all. Built on first use and
    // shared read-only.
    static const std::vector<std::string>& CURRENCY_REPRESENTATION();

    static constexpr std::string_view ZERO_3_DIGITS_STR = "000";
    // Digits per suffix step.
    static constexpr int MINIMUM_DIGIT_NUMBER = static_cast<int>(ZERO_3_DIGITS_STR.size());

    // Index of `suffix` in CURRENCY_REPRESENTATION, or -1 when it is not one of them.
    static int IndexOfSuffix(std::string_view suffix);
};
