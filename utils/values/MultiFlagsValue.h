#pragma once
#include <cstdint>

namespace Vantor::VTUL::Utils {

// Up to 32 on/off flags packed in one word, addressed by bit mask.
class MultiFlagsValue {
public:
    static constexpr uint32_t Zero = 0;

    uint32_t Value = Zero;

    MultiFlagsValue() = default;
    explicit MultiFlagsValue(uint32_t value) : Value(value) {}
    virtual ~MultiFlagsValue() = default;
    MultiFlagsValue(const MultiFlagsValue&) = default;
    MultiFlagsValue& operator=(const MultiFlagsValue&) = default;
    MultiFlagsValue(MultiFlagsValue&&) = default;
    MultiFlagsValue& operator=(MultiFlagsValue&&) = default;

    bool AllCleared() const { return Value == Zero; }
    void Set(uint32_t mask) { Value |= mask; }
    void Clear(uint32_t mask) { Value &= ~mask; }
    // Any bit of the mask is enough (the name-based check in MultiStringFlagsValue wants all).
    bool Check(uint32_t mask) const { return (Value & mask) != Zero; }
    void ClearAll() { Value = Zero; }
};

} // namespace Vantor::VTUL::Utils
