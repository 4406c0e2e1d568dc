/*
 * Holds a float within its limits. The mutators change Value, then either clamp it or take a limit
 * directly, and raise the flag that CheckUpdated consumes.
 */
#include "utils/values/RangeFloatValue.h"

#include <charconv>
#include "engine/core/NumberText.h"

namespace Vantor::VTUL::Utils {

RangeFloatValue::RangeFloatValue(float max) : Min(0.0f), Max(max), Value(max), _updated(true) {}

RangeFloatValue::RangeFloatValue(float min, float max, float value) : Min(min), Max(max), Value(value) {
    Clamp();
}

void RangeFloatValue::Clamp() {
    if (Value > Max) {
        Value = Max;
    } else if (Value < Min) {
        Value = Min;
    }
    // Raised even if Value did not move, so updating to the current value still counts as a
    // change.
    _updated = true;
}

float RangeFloatValue::Update(float value) {
    Value = value;
    Clamp();
    return Value;
}

float RangeFloatValue::Increase(float diff) {
    Value += diff;
    Clamp();
    return Value;
}

float RangeFloatValue::Decrease(float diff) {
    Value -= diff;
    Clamp();
    return Value;
}

float RangeFloatValue::Adjust() {
    Clamp();
    return Value;
}

float RangeFloatValue::ForceMin() {
    // Bypasses Clamp, so with Min > Max the result is still Min, not Max.
    Value = Min;
    _updated = true;
    return Value;
}

float RangeFloatValue::ForceMax() {
    Value = Max;
    _updated = true;
    return Value;
}

bool RangeFloatValue::CheckUpdated() {
    if (!_updated) return false;
    _updated = false;
    return true;
}

std::string RangeFloatValue::ToString() const {
    // to_chars without a format picks the shortest round-trip form, independent of locale.
    char buf[32];
    // The string is built from the range ending at res.ptr, so the buffer needs no terminating
    // zero.
    const auto res = engine::num::ToChars(buf, buf + sizeof buf, Value);
    return std::string(buf, res.ptr);
}

} // namespace Vantor::VTUL::Utils
