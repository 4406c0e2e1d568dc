#pragma once
#include <string>
#include <string_view>

namespace TQUL::Utils {

// Standard Base64 (RFC 4648 alphabet, "=" padding), for carrying bytes in a string preference.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Strict: the length is a multiple of 4, only alphabet characters, padding only at the end.
    // Anything else raises SerializationException.
    static std::string Decode(std::string_view text);
};

} // namespace TQUL::Utils
