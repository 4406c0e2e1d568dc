#include "game/ui/settings/LinkOpening.h"

#include <cctype>
#include "engine/core/Debug.h"
#include "sdk/link/LinkOpener.h"
#include "utils/SingletonStatics.h"

namespace UITemplate::Scripts::Setting {

namespace {

LinkOpenerFn& Opener() {
    static LinkOpenerFn opener;
    return opener;
}

void ResetOpener() { Opener() = nullptr; }

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool IsOpenableLink(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // The host runs to the first '/', '?' or '#'; after any user part it must not be empty.
    size_t end = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    return !authority.empty() && authority[0] != ':';
}

void SetLinkOpener(LinkOpenerFn opener) {
    static const bool registered = (Vantor::VTUL::Utils::SingletonStatics::Register(&ResetOpener), true);
    (void)registered;
    Opener() = std::move(opener);
}

bool OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        engine::Debug::LogWarning("link refused (only http and https links open): " + url);
        return false;
    }
    if (Opener()) {
        Opener()(url);
        return true;
    }
    return sdk::link::LinkOpener::Open(url);
}

} // namespace UITemplate::Scripts::Setting
