/*
 * Easing curves as pure functions with no shared state. Apart from circOut's guard, x is used as
 * given, so callers keep it in 0..1.
 */
#include "utils/util/UtilEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

float Util::Easing::SineOut(float x) { return std::sin(x * kPi / 2.0f); }
float Util::Easing::SineInOut(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }
float Util::Easing::cubicIn(float x) { return x * x * x; }
float Util::Easing::cubicOut(float x) { return 1.0f - std::pow(1.0f - x, 3.0f); }
// The halves meet at x = 0.5, where both formulas give 0.5: 4 * 0.125 from the first, 1 - 1 / 2
// from the second.
float Util::Easing::cubicInOut(float x) {
    return x < 0.5f ? 4.0f * x * x * x : 1.0f - std::pow(2.0f - 2.0f * x, 3.0f) / 2.0f;
}
float Util::Easing::quintInOut(float x) {
    return x < 0.5f ? 16.0f * std::pow(x, 5.0f) : 1.0f - std::pow(2.0f - 2.0f * x, 5.0f) / 2.0f;
}
float Util::Easing::quartOut(float x) { return 1.0f - std::pow(1.0f - x, 4.0f); }
float Util::Easing::quadOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
// Clamped under the root: an input past 0..1 must not give NaN.
float Util::Easing::circOut(float x) { return std::sqrt(std::max(0.0f, 1.0f - (x - 1.0f) * (x - 1.0f))); }
float Util::Easing::parabola(float t) { return 4.0f * t * (1.0f - t); }
