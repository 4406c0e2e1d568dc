#pragma once
#include <stdexcept>
#include <string>

namespace Vantor::VTUL::Utils {

// Something the scene setup was meant to provide is missing (for example a required reference
// left unset on a component).
class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Vantor::VTUL::Utils
