#pragma once
#include <functional>
#include <string>

namespace UITemplate::Scripts::Setting {

// Whether a link may leave the game: an http or https address (scheme in any case) with a host,
// and no spaces or control characters anywhere.
bool IsOpenableLink(const std::string& url);

// The one place the game hands a link to the platform. Until the platform's link opener is
// installed here the default only logs the link.
using LinkOpenerFn = std::function<void(const std::string& url)>;
void SetLinkOpener(LinkOpenerFn opener); // empty: back to the default

// Passes an openable link to the opener and returns true; refuses anything else with a warning.
bool OpenLink(const std::string& url);

} // namespace UITemplate::Scripts::Setting
