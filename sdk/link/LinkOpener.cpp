/*
 * Checks a link, hands it to the device backend and keeps a short history of what the backend
 * took. Open asks Problem first and stops with a warning on a non-empty answer; a failure in the
 * backend also ends in a warning. A link reaches the list behind Recorded once both steps have
 * passed.
 */
#include "sdk/link/LinkOpener.h"

#include <cstdio>
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "engine/net/WebLink.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::link::LinkOpener::ResetStatics), true);
} // namespace

namespace sdk::link {
namespace {

std::vector<std::string>& RecordedLinks() {
    static std::vector<std::string> links;
    return links;
}

// The refused link as a log can show it: bytes outside printable ASCII as \xNN, cut short.
std::string Printable(const std::string& url) {
    std::string out;
    // The limit of 200 counts input bytes before escaping, where one byte can become four
    // characters: a newline turns into \x0A.
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

} // namespace

std::string LinkOpener::Problem(const std::string& url) { return engine::WebLink::Problem(url); }

bool LinkOpener::Open(const std::string& url) {
    if (const std::string problem = Problem(url); !problem.empty()) {
        engine::Debug::LogWarning("LinkOpener: refused \"" + Printable(url) + "\": " + problem);
        return false;
    }
    if (std::string error; !engine::Device::Backend().OpenUrl(url, error)) {
        engine::Debug::LogWarning("LinkOpener: could not open " + url + ": " + error);
        return false;
    }
    auto& links = RecordedLinks();
    links.push_back(url);
    // One link is added per call, so dropping the front one is enough to hold kHistory: the 65th
    // push removes the oldest.
    if (links.size() > kHistory) links.erase(links.begin());
    return true;
}

const std::vector<std::string>& LinkOpener::Recorded() { return RecordedLinks(); }

void LinkOpener::ResetStatics() { RecordedLinks().clear(); }

} // namespace sdk::link
