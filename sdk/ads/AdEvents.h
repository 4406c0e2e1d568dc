#pragma once
#include <string>
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/Placement.h"

namespace sdk::ads {

// Every report the network sends. All of them arrive on the main thread, at the start of a
// frame later than the call or the moment that caused them.
//
// Orders the network keeps:
//   rewarded show:      Opened, Started, [Rewarded, Ended when watched to the end], Closed
//   rewarded not shown: ShowFailed
//   interstitial load:  Ready or LoadFailed
//   interstitial show:  Opened, ShowSucceeded, Closed; or ShowFailed
//   banner load:        Loaded or LoadFailed
struct AdEvents {
    AdEvent<bool> RewardedVideoAvailabilityChanged;
    AdEvent<> RewardedVideoOpened;
    AdEvent<> RewardedVideoStarted;
    AdEvent<const Placement&> RewardedVideoRewarded;
    AdEvent<> RewardedVideoEnded;
    AdEvent<> RewardedVideoClosed;
    AdEvent<const AdError&> RewardedVideoShowFailed;
    AdEvent<const Placement&> RewardedVideoClicked;

    // Rewarded videos loaded and shown one instance at a time (instance id first).
    AdEvent<const std::string&> RewardedInstanceLoaded;
    AdEvent<const std::string&, const AdError&> RewardedInstanceLoadFailed;
    AdEvent<const std::string&> RewardedInstanceOpened;
    AdEvent<const std::string&> RewardedInstanceRewarded;
    AdEvent<const std::string&> RewardedInstanceClosed;
    AdEvent<const std::string&, const AdError&> RewardedInstanceShowFailed;
    AdEvent<const std::string&> RewardedInstanceClicked;

    AdEvent<> InterstitialReady;
    AdEvent<const AdError&> InterstitialLoadFailed;
    AdEvent<> InterstitialOpened;
    AdEvent<> InterstitialShowSucceeded;
    AdEvent<const AdError&> InterstitialShowFailed;
    AdEvent<> InterstitialClicked;
    AdEvent<> InterstitialClosed;

    AdEvent<> BannerLoaded;
    AdEvent<const AdError&> BannerLoadFailed;
    AdEvent<> BannerClicked;
    AdEvent<> BannerScreenPresented;
    AdEvent<> BannerScreenDismissed;
    AdEvent<> BannerLeftApplication;
};

} // namespace sdk::ads
