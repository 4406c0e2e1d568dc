/*
 * Holds an int within its limits and reports it as a number, a ratio or an ordinal. Changes go
 * through Clamp or jump straight to a limit, and both routes raise the flag that CheckUpdated
 * lowers.
 */
#include "utils/values/RangeIntValue.h"

#include <cstdint>

namespace Vantor::VTUL::Utils {

RangeIntValue::RangeIntValue(int max) : Min(0), Max(max), Value(max), _updated(true) {}

RangeIntValue::RangeIntValue(int min, int max, int value) : Min(min), Max(max), Value(value) {
    Clamp();
}

void RangeIntValue::Clamp() {
    if (Value > Max) {
        Value = Max;
    } else if (Value < Min) {
        Value = Min;
    }
    _updated = true;
}

int RangeIntValue::Update(int value) {
    Value = value;
    Clamp();
    return Value;
}

// Signed overflow is undefined in C++, so add in uint32_t; converting back is modular in C++20.
int RangeIntValue::Increase(int diff) {
    // The clamp sees only the wrapped sum: with range 0..INT_MAX, adding 1 at INT_MAX gives
    // INT_MIN, which ends at 0.
    Value = static_cast<int>(static_cast<uint32_t>(Value) + static_cast<uint32_t>(diff));
    Clamp();
    return Value;
}

int RangeIntValue::Decrease(int diff) {
    Value = static_cast<int>(static_cast<uint32_t>(Value) - static_cast<uint32_t>(diff));
    Clamp();
    return Value;
}

int RangeIntValue::Adjust() {
    // Raises the flag even when Value was already in range.
    Clamp();
    return Value;
}

int RangeIntValue::ForceMin() {
    Value = Min;
    _updated = true;
    return Value;
}

int RangeIntValue::ForceMax() {
    Value = Max;
    _updated = true;
    return Value;
}

float RangeIntValue::MaxRatio() const {
    // Differences of two ints are exact in double; only the final result is narrowed.
    const double num = static_cast<double>(Value) - static_cast<double>(Min);
    const double den = static_cast<double>(Max) - static_cast<double>(Min);
    // With 10..20, a Value of 15 gives 5 / 10 = 0.5; a hand-set 25 not yet adjusted gives 1.5.
    return static_cast<float>(num / den);
}

bool RangeIntValue::CheckUpdated() {
    if (!_updated) return false;
    // Lowering the flag here means one reader consumes the change for all others.
    _updated = false;
    return true;
}

std::string RangeIntValue::ToString() const { return std::to_string(Value); }

std::string RangeIntValue::ToOrdinalNumber() const {
    switch (Value) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(Value) + "th";
    }
}

} // namespace Vantor::VTUL::Utils
