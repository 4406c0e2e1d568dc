/*
 * Makes up repeatable decimals by following a digit chain from a number's last digit.
 */
#include "framework/currency/TQNumberTable.h"

#include <stdexcept>

std::string TQNumberTable::CreateNumberStr(std::string_view value, int length) {
    if (value.empty() || value.back() < '0' || value.back() > '9')
        throw std::invalid_argument("CreateNumberStr: '" + std::string(value) + "' does not end in a digit");
    std::string result;
    int d = value.back() - '0';
    for (int i = 0; i < length; ++i) {
        std::string_view t = NUMBER_TABLE[static_cast<size_t>(d)];
        result += t;
        // The digit just written picks the next one: 5 gives 4, then 9.
        d = t[0] - '0';
    }
    return result;
}
