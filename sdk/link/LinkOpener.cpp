#include "sdk/link/LinkOpener.h"

#include <SDL.h>
#include <cstdio>
#include <string_view>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace sdk::link {
namespace {

std::vector<std::string>& RecordedLinks() {
    static std::vector<std::string> links;
    return links;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The refused link as a log can show it: bytes outside printable ASCII as \xNN, cut short.
std::string Printable(const std::string& url) {
    std::string out;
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

std::string LinkOpener::Problem(const std::string& url) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxLength) return "the link is longer than " + std::to_string(kMaxLength) + " characters";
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
    const std::string_view after = std::string_view(url).substr(rest);
    const size_t hostEnd = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, hostEnd);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return "the link has no host";
    return {};
}

bool LinkOpener::Open(const std::string& url) {
    if (const std::string problem = Problem(url); !problem.empty()) {
        engine::Debug::LogWarning("LinkOpener: refused \"" + Printable(url) + "\": " + problem);
        return false;
    }
    if (engine::Application::Platform() != "sdl") {
        auto& links = RecordedLinks();
        links.push_back(url);
        if (links.size() > kHistory) links.erase(links.begin());
        engine::Debug::Log("LinkOpener: would open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Debug::LogWarning("LinkOpener: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& LinkOpener::Recorded() { return RecordedLinks(); }

void LinkOpener::Reset() { RecordedLinks().clear(); }

} // namespace sdk::link
