#pragma once
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantor::VTUL::Utils {

namespace detail {

// Shared shape of the library's errors: a message plus the error that caused it, if any.
class ChainedError : public std::runtime_error {
public:
    ChainedError(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), _innerException(std::move(innerException)) {}

    // Null when the error was not raised in response to another one.
    const std::exception_ptr& InnerException() const noexcept { return _innerException; }

private:
    std::exception_ptr _innerException;
};

} // namespace detail

// An initialisation re-entered itself (a lazily created singleton asked for itself while loading).
class ClosedLoopException : public detail::ChainedError {
public:
    ClosedLoopException() : ChainedError("Exception of type 'ClosedLoopException' was thrown.", nullptr) {}
    explicit ClosedLoopException(const std::string& message) : ChainedError(message, nullptr) {}
    ClosedLoopException(const std::string& message, std::exception_ptr innerException)
        : ChainedError(message, std::move(innerException)) {}
};

// Something was used before it was loaded.
class NotLoadedException : public detail::ChainedError {
public:
    NotLoadedException() : ChainedError("Exception of type 'NotLoadedException' was thrown.", nullptr) {}
    explicit NotLoadedException(const std::string& message) : ChainedError(message, nullptr) {}
    NotLoadedException(const std::string& message, std::exception_ptr innerException)
        : ChainedError(message, std::move(innerException)) {}
};

// The operation is not available on this object.
class UnsupportedOperationException : public detail::ChainedError {
public:
    UnsupportedOperationException() : ChainedError("Exception of type 'UnsupportedOperationException' was thrown.", nullptr) {}
    explicit UnsupportedOperationException(const std::string& message) : ChainedError(message, nullptr) {}
    UnsupportedOperationException(const std::string& message, std::exception_ptr innerException)
        : ChainedError(message, std::move(innerException)) {}
};

// A type the caller passed is not handled.
class UnsupportedTypeException : public detail::ChainedError {
public:
    UnsupportedTypeException() : ChainedError("Exception of type 'UnsupportedTypeException' was thrown.", nullptr) {}
    explicit UnsupportedTypeException(const std::string& message) : ChainedError(message, nullptr) {}
    UnsupportedTypeException(const std::string& message, std::exception_ptr innerException)
        : ChainedError(message, std::move(innerException)) {}
};

// A value the caller passed is not handled.
class UnsupportedValueException : public detail::ChainedError {
public:
    UnsupportedValueException() : ChainedError("Exception of type 'UnsupportedValueException' was thrown.", nullptr) {}
    explicit UnsupportedValueException(const std::string& message) : ChainedError(message, nullptr) {}
    UnsupportedValueException(const std::string& message, std::exception_ptr innerException)
        : ChainedError(message, std::move(innerException)) {}
};

} // namespace Vantor::VTUL::Utils
