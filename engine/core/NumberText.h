#pragma once
#include <charconv>
#include <concepts>
#include <system_error>

// Floating-point to_chars/from_chars with the standard's results. libc++ before 20 (the browser
// toolchain's) has only the integer overloads, so there these run on the C library's printf and
// strtod instead; elsewhere they are the standard ones. Integers pass straight through, so one
// name serves templates over any arithmetic type.
namespace engine::num {

// The printf/strtod versions, built everywhere so the desktop tests hold them to the standard
// library. Shortest round-trip text, fixed or scientific; hex and general are not offered.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt = std::chars_format::general);
} // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
inline std::to_chars_result ToChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
inline std::to_chars_result ToChars(char* first, char* last, float v, std::chars_format fmt) {
    return std::to_chars(first, last, v, fmt);
}
inline std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format fmt) {
    return std::to_chars(first, last, v, fmt);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& v,
                                        std::chars_format fmt = std::chars_format::general) {
    return std::from_chars(first, last, v, fmt);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v,
                                        std::chars_format fmt = std::chars_format::general) {
    return std::from_chars(first, last, v, fmt);
}
#else
using portable::FromChars;
using portable::ToChars;
#endif

template <std::integral I> std::to_chars_result ToChars(char* first, char* last, I v) {
    return std::to_chars(first, last, v);
}
template <std::integral I> std::from_chars_result FromChars(const char* first, const char* last, I& v) {
    return std::from_chars(first, last, v);
}

} // namespace engine::num
