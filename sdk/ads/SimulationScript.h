#pragma once
#include <optional>

namespace sdk::ads {

// Overrides for driving the simulated network step by step (tests, trying the game's handling
// of a network that misbehaves). Nothing in the game sets these.
struct SimulationScript {
    enum class Fill {
        Rate,     // as the profile's fill rate says
        Always,   // every load finds an advert
        Never,    // every load reports no fill
        NoAnswer, // loads never answer at all
    };
    Fill fill = Fill::Rate;
    // Replaces every load latency of the profile.
    std::optional<float> latency;
    // Every show call fails (the failure is reported after the call, like a broken creative).
    bool failShows = false;
    // The interstitial closes itself as soon as its countdown ends.
    bool autoClose = false;
    // The rewarded video closes itself as soon as it has been watched to the end.
    bool autoWatch = false;
};

} // namespace sdk::ads
