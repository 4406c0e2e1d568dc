#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "utils/values/MultiFlagsValue.h"

namespace Vantor::VTUL::Utils {

// Flags addressed by name: the name at index i stands for bit i % 32, so lists longer than
// 32 names share bits with the first ones.
class MultiStringFlagsValue : public MultiFlagsValue {
public:
    MultiStringFlagsValue() = default;
    explicit MultiStringFlagsValue(std::vector<std::string> flagNames) : _flagNames(std::move(flagNames)) {}

    // Keep the mask forms visible next to the name forms.
    using MultiFlagsValue::Check;
    using MultiFlagsValue::Clear;
    using MultiFlagsValue::Set;

    // Bit of the first exactly equal name; 0 for a name not in the list.
    uint32_t GetFlagFromName(const std::string& name) const;

    void Set(const std::vector<std::string>& names);
    void Clear(const std::vector<std::string>& names);
    // Every named bit must be set; an unknown name makes it false, an empty list is true.
    bool Check(const std::vector<std::string>& names) const;

private:
    std::vector<std::string> _flagNames;
};

} // namespace Vantor::VTUL::Utils
