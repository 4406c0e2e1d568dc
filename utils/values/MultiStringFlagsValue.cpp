/*
 * Turns flag names into single-bit masks and passes them to the inherited mask operations, so
 * names and raw masks act on the same word.
 */
#include "utils/values/MultiStringFlagsValue.h"

namespace Vantor::VTUL::Utils {

uint32_t MultiStringFlagsValue::GetFlagFromName(const std::string& name) const {
    for (size_t i = 0; i < _flagNames.size(); ++i) {
        // The modulo keeps the shift below the word's width: index 33 gives 1 << 1, the bit index
        // 1 also uses.
        if (_flagNames[i] == name) return uint32_t{1} << (i % 32);
    }
    return Zero;
}

void MultiStringFlagsValue::Set(const std::vector<std::string>& names) {
    // An unknown name gives mask 0, which changes nothing.
    for (const auto& name : names) Set(GetFlagFromName(name));
}

void MultiStringFlagsValue::Clear(const std::vector<std::string>& names) {
    for (const auto& name : names) Clear(GetFlagFromName(name));
}

bool MultiStringFlagsValue::Check(const std::vector<std::string>& names) const {
    for (const auto& name : names) {
        // An unknown name has mask 0, which the any-bit check reports as unset.
        if (!Check(GetFlagFromName(name))) return false;
    }
    return true;
}

} // namespace Vantor::VTUL::Utils
