#pragma once
#include <optional>
#include <string>
#include "framework/data/PrefsType.h"

namespace TQUL::Utils {

// One hand-picked preference key of a PrefsCustomizer with its value. Numbers of every kind
// live in NumericValue; the range kinds clamp to [RangeMin, RangeMax] when written.
struct PrefsKeyElement {
    std::string Key;
    PrefsType Type = PrefsType::Int;
    float NumericValue = 0.0f;
    std::optional<std::string> StringValue; // none: the key held no string when last loaded
    float RangeMin = 0.0f;
    float RangeMax = 1.0f;

    // Reads the key into the value (nothing without a key).
    void LoadValue();
    // Writes the value to the key (nothing without a key). No flush.
    void SetValue() const;
    // False, with a warning, when Key is empty or only white space.
    bool IsKeyEnable() const;

    // NumericValue as stored for the integer kinds: rounded to nearest, halves to even,
    // saturated to the int range (NaN gives 0).
    static int ToStoredInt(float value);
};

} // namespace TQUL::Utils
