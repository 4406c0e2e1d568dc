#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace sdk::link {

// Opens web links in the user's browser. Only absolute http:// and https:// links with a host
// are opened; anything else (other schemes, spaces, control or non-ASCII bytes, characters that
// are never valid in a link) is refused with a warning line. In the window (the "sdl" platform)
// an accepted link goes to SDL_OpenURL, which starts the desktop's opener without a shell;
// headless, and in tests, it is only recorded. Main thread only.
class LinkOpener {
public:
    static constexpr size_t kMaxLength = 2048;
    static constexpr size_t kHistory = 64;

    // True when the link was handed to the system (or, headless, recorded).
    static bool Open(const std::string& url);
    // Why the link would be refused, or empty when it is acceptable.
    static std::string Problem(const std::string& url);
    static bool IsAllowed(const std::string& url) { return Problem(url).empty(); }

    // The latest accepted links of a headless run (up to kHistory), oldest first.
    static const std::vector<std::string>& Recorded();
    static void Reset();
};

} // namespace sdk::link
