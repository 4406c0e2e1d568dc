#pragma once
#include <algorithm>
#include <string>
#include "engine/net/WebLink.h"

// What both HTTP clients (libcurl on the desktop, the browser's fetch in a page) check before a
// request starts, so the two cannot drift apart.
namespace engine::httplimits {

// curl and fetch both take 0 as "no time-out": a silent server would hold the transfer, and
// whoever waits for it, for ever. So every transfer has one, and none waits longer than ten
// minutes.
inline long Bounded(long ms, long fallback) {
    constexpr long kLongestMs = 10L * 60 * 1000;
    return ms > 0 ? std::min(ms, kLongestMs) : fallback;
}

// Why a request for `url` is refused before it starts; empty when it may go.
inline std::string Refusal(const std::string& url) {
    if (url.empty()) return "empty URL";
    if (const std::string problem = WebLink::Problem(url); !problem.empty())
        return "unsupported URL (" + problem + "): " + url;
    return {};
}

} // namespace engine::httplimits
