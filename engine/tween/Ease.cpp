/*
 * Maps tween progress to eased progress with a closed formula per curve. Evaluate settles the ends
 * first, so the formulas run only for t strictly between 0 and 1; the in-out curves join two
 * halves at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::EaseFunc {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;          // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1/d; each
// later one dips to its added constant where the shifted t is zero, such as 0.75 at 1.5/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

// A NaN progress fails the t > 0 test and gives 0.
float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve (some closed forms miss them by an ulp).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half mirrors the first: t = 0.25 gives 0.125, and t = 0.75 gives u = 0.5 and so
    // 0.875.
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        float u = -2.0f * t + 2.0f;
        return 1.0f - u * u / 2.0f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        }
        float u = 2.0f * t - 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    // At t = 1 this formula alone would give about 1.0005; the early return above supplies the
    // exact end.
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
        if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f;
        return std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half is a bounce at double speed and half height: t = 0.25 takes OutBounce(0.5) =
    // 0.765625 and returns about 0.117.
    case Ease::InOutBounce:
        if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
        return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only for a value that is none of the enumerators, which then plays as linear.
    return t;
}

} // namespace engine::EaseFunc
