#pragma once
#include <string>
#include <vector>
#include "sdk/ads/AdEvents.h"
#include "sdk/ads/AdUnit.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/ads/BannerSize.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/SimulationProfile.h"
#include "sdk/ads/SimulationScript.h"

namespace sdk::ads {

class AdOverlay;
class BannerView;

// The ad-mediation network. It runs inside the game: loads take the profile's latency and find an
// advert at its fill rate; a shown advert is a real full-screen overlay (AdOverlay) the player has
// to sit through and close, the banner a real strip (BannerView). Every outcome comes back as a
// report (Events()) delivered on the main thread at the start of a later frame, never inside the
// call that caused it.
//
// The network must be initialised with a valid app key (9 lower-case hexadecimal characters).
// With a bad key it writes one error line naming the setting "ad_app_key" and from then on has
// nothing to offer: no rewarded video becomes available and every load or show reports failure.
// The key itself is never written anywhere.
//
// Rewarded videos are fetched by the network on its own after initialisation and again after
// each one shown; availability changes are reported. Interstitials and banners are fetched on
// request. Countdowns run in real time and stand still while the application is paused.
//
// State lives in a frame system, so World::Reset drops it all, reports in flight included.
class MediationNetwork {
public:
    static constexpr const char* AppKeySetting = "ad_app_key";

    static bool IsValidAppKey(const std::string& appKey);

    // The first call counts; later ones are ignored.
    static void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits);
    static bool IsInitialized();
    // Initialised with a valid key.
    static bool IsEnabled();
    static const std::vector<AdUnit>& InitializedUnits();

    static void SetDynamicUserId(const std::string& userId);
    static const std::string& DynamicUserId();
    static void OnApplicationPause(bool paused);
    static bool IsPaused();

    // ---- rewarded video (an empty placement name means the default placement)
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(const std::string& placementName = "");
    // Name and reward of a placement.
    static Placement GetRewardedPlacement(const std::string& placementName = "");

    // ---- rewarded video, one instance at a time
    static void LoadRewardedInstance(const std::string& instanceId);
    static bool IsRewardedInstanceReady(const std::string& instanceId);
    static void ShowRewardedInstance(const std::string& instanceId);

    // ---- interstitial
    // A load while one is pending is ignored; a load while one is ready reports ready again.
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& placementName = "");

    // ---- banner (one at a time; loading a new one replaces the old)
    static void LoadBanner(BannerSize size, BannerPosition position, const std::string& placementName = "");
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();

    static AdEvents& Events();

    // ---- simulation
    static void SetProfile(const SimulationProfile& profile);
    static const SimulationProfile& Profile();
    static SimulationScript& Script();
    // The advert on screen, or null.
    static AdOverlay* CurrentOverlay();
    static BannerView* Banner();

    // What the game asked for so far.
    struct Counters {
        int interstitialLoads = 0;
        int interstitialShows = 0;
        int rewardedShows = 0;
        int bannerLoads = 0;
    };
    static const Counters& GetCounters();

    // Forgets everything, as World::Reset does.
    static void ResetStatics();
};

} // namespace sdk::ads
