#pragma once
#include <string>

namespace TQUL::Utils {

// The game's way out to a web page: the link goes to the sdk's link opener, which checks it
// against engine::WebLink, warns about a refusal and hands an accepted link to the device.
class ExternalLink {
public:
    // True when the device took the link.
    static bool Open(const std::string& url);
};

} // namespace TQUL::Utils
