#pragma once
#include <vector>
#include "framework/data/PrefsKeyElement.h"

namespace TQUL::Utils {

// A designer-made list of preference keys, read and written together (a debug and tuning aid).
class PrefsCustomizer {
public:
    std::vector<PrefsKeyElement> Elements;

    // LoadValue on every element in order; elements without a key are skipped with a warning.
    void Load();
    // SetValue on every element in order, then flush.
    void Save();
};

} // namespace TQUL::Utils
