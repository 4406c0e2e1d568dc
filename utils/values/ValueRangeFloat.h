#pragma once
#include <algorithm>

namespace TQUL::DataType {

// A designer-set pair of ends, entered in either order, from which a float is drawn.
class ValueRangeFloat {
public:
    ValueRangeFloat() = default;
    ValueRangeFloat(float leftValue, float rightValue) : _leftValue(leftValue), _rightValue(rightValue) {}

    float Min() const { return std::min(_leftValue, _rightValue); }
    float Max() const { return std::max(_leftValue, _rightValue); }
    // Uniform between the ends with both included; uses the shared engine generator.
    float Random() const;

private:
    float _leftValue = 0.0f;
    float _rightValue = 0.0f;
};

} // namespace TQUL::DataType
