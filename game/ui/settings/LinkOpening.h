#pragma once
#include <functional>
#include <string>

namespace UITemplate::Scripts::Setting {

// Whether a link may leave the game: the engine's one rule for web links (engine::WebLink).
bool IsOpenableLink(const std::string& url);

// The one place the game hands a link on. By default it goes to the platform's link opener
// (TQUL::Utils::ExternalLink); another opener may stand in (a test, a kiosk build).
using LinkOpenerFn = std::function<void(const std::string& url)>;
void SetLinkOpener(LinkOpenerFn opener); // empty: back to the platform's opener

// Passes an openable link on and returns whether it was opened; refuses anything else with a
// warning.
bool OpenLink(const std::string& url);

} // namespace UITemplate::Scripts::Setting
