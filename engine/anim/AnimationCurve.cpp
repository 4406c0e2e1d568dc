/*
 * Keeps keys sorted by time and reads a value between them by binary search. The constructor and
 * AddKey keep the order that Evaluate and Duration depend on.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation mode) : _keys(std::move(keys)), _mode(mode) {
    // Stable, so keys with the same time stay in the given order and can form a sudden jump.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

void AnimationCurve::AddKey(float time, float value) {
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    _keys.insert(it, Key{time, value});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The early returns above ensure that `hi` is neither the first key nor the end, so `hi - 1`
    // exists. With keys (0, 0) and (0.5, 90), time 0.25 gives u = 0.5 and the value 45.
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto lo = hi - 1;
    if (_mode == Interpolation::Constant) return lo->value;
    float span = hi->time - lo->time;
    if (span <= 0.0f) return hi->value;
    float u = (time - lo->time) / span;
    return lo->value + (hi->value - lo->value) * u;
}

} // namespace engine
