#pragma once
#include <vector>

namespace engine {

// A float over time from keyframes. Linear keys interpolate straight between neighbours;
// constant keys hold each value until the next key (used for on/off channels). Outside the
// keys the curve holds its first / last value.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    enum class Interpolation { Linear, Constant };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys, Interpolation mode = Interpolation::Linear);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    void AddKey(float time, float value);
    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    float Duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    Interpolation Mode() const { return _mode; }
    void SetMode(Interpolation mode) { _mode = mode; }

private:
    std::vector<Key> _keys; // sorted by time
    Interpolation _mode = Interpolation::Linear;
};

} // namespace engine
