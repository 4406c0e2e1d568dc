#pragma once
#include <array>
#include <string>
#include <string_view>

// The digit chain that makes up decimals for amounts too short to have any (5 shows as 5.49):
// a digit d leads to NUMBER_TABLE[d].
class TQNumberTable {
public:
    static constexpr std::array<std::string_view, 10> NUMBER_TABLE = {"0", "8", "1", "5", "9", "4", "3", "7", "2", "6"};

    // `length` digits following the chain from the last digit of `value`. Raises
    // std::invalid_argument when `value` is empty or does not end in a digit 0-9.
    static std::string CreateNumberStr(std::string_view value, int length);
};
