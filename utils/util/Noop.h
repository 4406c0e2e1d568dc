#pragma once

namespace TQUL::Utils {

// Names a value without using it (silences "unused" without a cast at the call site).
class Noop {
public:
    template <typename T>
    static constexpr void Func(T&&) noexcept {}
};

} // namespace TQUL::Utils
