/*
 * Checks a web address in stages, whole-string tests first, then scheme, then host, and returns
 * the first problem found as text, or an empty string when there is none.
 */
#include "engine/net/WebLink.h"

namespace engine {
namespace {

// Only `s` is folded, so an upper-case letter in the prefix would never match.
bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
    if (s.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

} // namespace

std::string WebLink::Problem(std::string_view url) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxLength) return "the link is longer than " + std::to_string(kMaxLength) + " characters";
    // Unsigned, so bytes from 0x80 up do not turn negative and pass for control characters.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) return "the link contains a control character";
        if (c == ' ') return "the link contains a space";
        if (c >= 0x80) return "the link contains a non-ASCII byte (percent-encode it)";
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
            return std::string("the link contains the character '") + static_cast<char>(c) + "'";
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return "only http:// and https:// links are opened";
    // The host runs to the first '/', '?' or '#'; after any user part it must not be empty, and a
    // port alone is no host.
    std::string_view authority = url.substr(rest, url.substr(rest).find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return "the link has no host";
    return {};
}

} // namespace engine
