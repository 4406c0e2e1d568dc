#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "engine/net/WebLink.h"

namespace sdk::link {

// Opens web links in the user's browser. Only links that pass engine::WebLink (absolute http://
// and https:// links with a host, nothing a link never holds unencoded) are opened; anything
// else is refused with a warning line. An accepted link goes to the device services
// (engine::Device): the window's opens the desktop's browser, the headless one records it.
// Main thread only.
class LinkOpener {
public:
    static constexpr size_t kMaxLength = engine::WebLink::kMaxLength;
    static constexpr size_t kHistory = 64;

    // True when the device took the link; a link it could not open is warned about.
    static bool Open(const std::string& url);
    // Why the link would be refused, or empty when it is acceptable.
    static std::string Problem(const std::string& url);
    static bool IsAllowed(const std::string& url) { return Problem(url).empty(); }

    // The latest links the device took (up to kHistory), oldest first.
    static const std::vector<std::string>& Recorded();
    static void ResetStatics();
};

} // namespace sdk::link
