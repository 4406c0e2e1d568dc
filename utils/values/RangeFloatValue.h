#pragma once
#include <string>

namespace Vantor::VTUL::Utils {

// The float twin of RangeIntValue: a value kept between Min and Max with an update flag.
struct RangeFloatValue {
    float Min = 0.0f;
    float Max = 0.0f;
    float Value = 0.0f;

    RangeFloatValue() = default;
    explicit RangeFloatValue(float max);
    RangeFloatValue(float min, float max, float value);

    float Update(float value);
    float Increase(float diff);
    float Decrease(float diff);
    float Adjust();
    float ForceMin();
    float ForceMax();

    bool IsMin() const { return Value <= Min; }
    bool IsMax() const { return Value >= Max; }
    // Plain IEEE division: Max == Min gives inf or nan.
    float MaxRatio() const { return (Value - Min) / (Max - Min); }

    // True once per change: reading clears the flag.
    bool CheckUpdated();

    // Shortest text that reads back to the same float ("1.5", "0.1", "100", "1e+20", "inf").
    std::string ToString() const;

private:
    // Max is tested first, so with Min > Max a value above Max ends at Max. NaN passes through.
    void Clamp();

    bool _updated = false;
};

} // namespace Vantor::VTUL::Utils
