/*
 * Moves one preference between its key and the element's fields, with Type choosing the int, float
 * or string form. LoadValue and SetValue both ask IsKeyEnable first, so an element without a key
 * changes nothing. Ranges apply only on writing; a loaded number is kept even when it lies outside
 * them.
 */
#include "framework/data/PrefsKeyElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"

namespace TQUL::Utils {

namespace {

// Compares bytes directly, so unlike isspace the answer does not depend on the locale.
bool IsWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Checked in this order: below the minimum gives the minimum, else above the maximum gives the
// maximum.
float ClampToRange(float v, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

} // namespace

int PrefsKeyElement::ToStoredInt(float value) {
    if (std::isnan(value)) return 0;
    // Halves to the even neighbour, whatever rounding mode someone else left behind.
    double r = std::floor(static_cast<double>(value));
    const double diff = static_cast<double>(value) - r;
    // 2.5 has floor 2, which is even, and stays 2; 3.5 rises from 3 to 4; -2.5 has floor -3, which
    // is odd, and becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // Saturation must come before the cast, since converting a double outside the int range is
    // undefined. Infinities end here too.
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

bool PrefsKeyElement::IsKeyEnable() const {
    if (std::any_of(Key.begin(), Key.end(), [](char c) { return !IsWhiteSpace(static_cast<unsigned char>(c)); }))
        return true;
    engine::Debug::LogWarning("PrefsCustomizer: キーが未設定の項目があります。");
    return false;
}

void PrefsKeyElement::LoadValue() {
    if (!IsKeyEnable()) return;
    switch (Type) {
    case PrefsType::Int:
    case PrefsType::IntRange:
        NumericValue = static_cast<float>(engine::Prefs::GetInt(Key, 0));
        break;
    case PrefsType::Float:
    case PrefsType::FloatRange:
        NumericValue = engine::Prefs::GetFloat(Key, 0.0f);
        break;
    case PrefsType::String:
        // HasKey tells an absent key, which gives none, from a key that holds an empty string.
        if (engine::Prefs::HasKey(Key)) StringValue = engine::Prefs::GetString(Key);
        else StringValue.reset();
        break;
    }
}

void PrefsKeyElement::SetValue() const {
    if (!IsKeyEnable()) return;
    switch (Type) {
    case PrefsType::Int:
        engine::Prefs::SetInt(Key, ToStoredInt(NumericValue));
        break;
    case PrefsType::Float:
        engine::Prefs::SetFloat(Key, NumericValue);
        break;
    case PrefsType::String:
        engine::Prefs::SetString(Key, StringValue.value_or(""));
        break;
    case PrefsType::IntRange:
        // Clamping comes before rounding: with a range of 0 to 2.5, the value 9 becomes 2.5 and is
        // stored as 2.
        engine::Prefs::SetInt(Key, ToStoredInt(ClampToRange(NumericValue, RangeMin, RangeMax)));
        break;
    case PrefsType::FloatRange:
        engine::Prefs::SetFloat(Key, ClampToRange(NumericValue, RangeMin, RangeMax));
        break;
    }
}

} // namespace TQUL::Utils
