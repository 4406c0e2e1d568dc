#pragma once
#include <stdexcept>
#include <string>

namespace Vantor::VTUL::Utils {

// A checked precondition failed. what() is the failure itself; UserMessage() is the hint for
// the caller on what to look at.
class AssertionException : public std::logic_error {
public:
    AssertionException(const std::string& message, std::string userMessage)
        : std::logic_error(message), _userMessage(std::move(userMessage)) {}
    const std::string& UserMessage() const noexcept { return _userMessage; }

private:
    std::string _userMessage;
};

} // namespace Vantor::VTUL::Utils
