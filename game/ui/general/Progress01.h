#pragma once
#include <algorithm>
#include <cmath>

namespace UITemplate::Scripts::General {

// A share from 0 to 1; the constructor clamps (and reads a NaN as 0).
struct Progress01 {
    float Value = 0.0f;
    Progress01() = default;
    explicit Progress01(float value) : Value(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) {}
};

} // namespace UITemplate::Scripts::General
