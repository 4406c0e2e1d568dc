#pragma once

namespace sdk::ads {

// How the simulated network behaves by default (the game fills it from its settings). Times are
// seconds of real time; SetProfile clamps each to 0..LongestSeconds (NaN counts as 0), so an
// advert's countdown always ends and a load always answers.
struct SimulationProfile {
    static constexpr float LongestSeconds = 60.0f;

    float interstitialLatency = 0.8f;
    float rewardedLatency = 1.2f;
    float bannerLatency = 0.5f;
    // Share of loads that find an advert, 0..1, drawn from engine::Random.
    double fillRate = 1.0;
    // How long each advert runs before it can be closed (interstitial) or earns its reward.
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
    // After a rewarded load found nothing, the network tries again this much later.
    float rewardedRetrySeconds = 10.0f;
};

} // namespace sdk::ads
