#pragma once
#include <charconv>
#include "engine/core/NumberText.h"
#include <string>

namespace Assets::MainGame::LogEvents {

// A real number as event names show it: the shortest text that reads back the same float
// (3 -> "3", 12.5 -> "12.5").
inline std::string RealText(float value) {
    char buf[32];
    auto r = engine::num::ToChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// At least two digits, the sign in front of the padding (5 -> "05", -5 -> "-05").
inline std::string TwoDigits(int value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The stage events are only wanted for the first thirty stages.
constexpr int MaxLoggedStage = 30;

} // namespace Assets::MainGame::LogEvents
