#pragma once
#include <stdexcept>
#include <string>

namespace Vantor::VTUL::Utils {

// The call is not valid in the object's current state (a programming error).
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Vantor::VTUL::Utils
