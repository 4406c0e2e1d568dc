#pragma once
#include <string>

namespace sdk::ads {

// What the network says when a load or a show did not work. Codes are the network's own.
struct AdError {
    static constexpr int NotInitialized = 501;
    static constexpr int InvalidAppKey = 502;
    static constexpr int NoFill = 509;
    static constexpr int NothingToShow = 520;
    static constexpr int ShowFailed = 521;
    static constexpr int AlreadyShowing = 522;

    int code = 0;
    std::string description;
};

} // namespace sdk::ads
