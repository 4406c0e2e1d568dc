#pragma once
#include <stdexcept>
#include <string>

namespace TQUL::Utils {

// Stored text could not be read back: malformed XML, a field whose text is not of its type,
// malformed Base64 or JSON.
class SerializationException : public std::runtime_error {
public:
    explicit SerializationException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace TQUL::Utils
