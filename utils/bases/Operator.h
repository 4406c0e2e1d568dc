#pragma once

namespace TQUL::Utils {

// Base of the data objects that are tested for presence: a live object is true, an absent one
// (a null pointer) is false. C++ has no null objects, so presence is asked through IsPresent
// on a pointer; the explicit bool keeps `if (obj)` meaningful on references too.
class Operator {
public:
    Operator() = default;
    Operator(const Operator&) = default;
    Operator& operator=(const Operator&) = default;
    Operator(Operator&&) = default;
    Operator& operator=(Operator&&) = default;
    virtual ~Operator() = default;

    explicit operator bool() const noexcept { return true; }

    static bool IsPresent(const Operator* p) noexcept { return p != nullptr; }
};

} // namespace TQUL::Utils
