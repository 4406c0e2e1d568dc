#pragma once
#include "framework/data/SerializationException.h"

namespace TQUL::Utils {

// Stored text is well formed but holds another type than the one asked for.
class InvalidCastException : public SerializationException {
public:
    explicit InvalidCastException(const std::string& message) : SerializationException(message) {}
};

} // namespace TQUL::Utils
