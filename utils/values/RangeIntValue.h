#pragma once
#include <string>

namespace Vantor::VTUL::Utils {

// An int kept between Min and Max, with a flag that tells the owner the value was touched
// since it last looked (CheckUpdated). Fields are public on purpose: designers and save data
// set them directly, and Adjust() brings a hand-set Value back into range.
struct RangeIntValue {
    int Min = 0;
    int Max = 0;
    int Value = 0;

    RangeIntValue() = default;
    explicit RangeIntValue(int max);
    RangeIntValue(int min, int max, int value);

    int Update(int value);
    // Overflow wraps around (two's complement) before the clamp, as counters always have.
    int Increase(int diff);
    int Decrease(int diff);
    int Adjust();
    int ForceMin();
    int ForceMax();

    bool IsMin() const { return Value <= Min; }
    bool IsMax() const { return Value >= Max; }
    // Computed in floating point, so Max == Min gives inf/nan instead of a trap, and a
    // full-width range (INT_MIN..INT_MAX) does not overflow.
    float MaxRatio() const;

    // True once per change: reading clears the flag.
    bool CheckUpdated();

    std::string ToString() const;
    // Only 1, 2 and 3 themselves get "st", "nd", "rd"; everything else (11, 21, 0, -1) gets "th".
    std::string ToOrdinalNumber() const;

private:
    // Max is tested first, so with Min > Max a value above Max ends at Max.
    void Clamp();

    bool _updated = false;
};

} // namespace Vantor::VTUL::Utils
