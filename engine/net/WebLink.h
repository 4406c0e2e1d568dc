#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one rule for a web address the game hands on, to the HTTP client or to the system's link
// opener: http:// or https:// (the scheme in any case), a host after any user part, at most
// kMaxLength bytes, and nothing a link never holds unencoded: no control characters, spaces,
// non-ASCII bytes or any of "<>\^`{|}. A link that needs those is percent-encoded first.
class WebLink {
public:
    static constexpr size_t kMaxLength = 2048;

    // Why `url` is refused, in a few words; empty when it is acceptable.
    static std::string Problem(std::string_view url);
    static bool IsValid(std::string_view url) { return Problem(url).empty(); }
};

} // namespace engine
