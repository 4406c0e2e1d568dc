#pragma once
#include <string>

namespace sdk::ads {

// Where in the app an advert runs, and (for rewarded videos) what watching it earns.
struct Placement {
    static constexpr const char* DefaultRewarded = "DefaultRewardedVideo";
    static constexpr const char* DefaultInterstitial = "DefaultInterstitial";

    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

} // namespace sdk::ads
