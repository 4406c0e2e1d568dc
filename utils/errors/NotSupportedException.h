#pragma once
#include <stdexcept>
#include <string>

namespace Vantor::VTUL::Utils {

// The call is not supported as made (for example reading an instance that was never created).
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Vantor::VTUL::Utils
