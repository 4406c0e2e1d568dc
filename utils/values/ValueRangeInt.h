#pragma once
#include <algorithm>

namespace TQUL::DataType {

// A designer-set pair of ends, entered in either order, from which an int is drawn.
class ValueRangeInt {
public:
    ValueRangeInt() = default;
    ValueRangeInt(int leftValue, int rightValue) : _leftValue(leftValue), _rightValue(rightValue) {}

    int Min() const { return std::min(_leftValue, _rightValue); }
    int Max() const { return std::max(_leftValue, _rightValue); }
    // Uniform over Min()..Max() with both ends included; uses the shared engine generator.
    int Random() const;

private:
    int _leftValue = 0;
    int _rightValue = 0;
};

} // namespace TQUL::DataType
