#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "framework/shell/SingletonBehaviour.h"
#include "sdk/ads/SimulationProfile.h"

namespace TQUL::Manager {

// The game's one gateway to the ad-mediation network: rewarded videos, interstitials between
// stages (fetched ahead, waited for at most 15 s) and the bottom banner. While a full-screen advert
// runs it pauses the game's sound and shows the loading overlay; when the flow ends it restores
// both and reports the outcome once through the callback. When an advert is due is the callers'
// business.
//
// The flags mirror what the network last reported; its reports reach the handlers on the main
// thread between frames. The routine-returning operations do nothing until started (on this
// manager, on TQCommon, or awaited).
class AdsManager : public TQUL::Behaviour::SingletonBehaviour<AdsManager> {
public:
    using ResultCallback = std::function<void(bool)>;

    static constexpr float TIME_OUT_INTERSTITIAL_LOAD = 15.0f;
    // The load timer stops growing here, so it stays a small bounded number.
    static constexpr float LOAD_TIMER_CAP = 10000.0f;
    static constexpr const char* NO_ADS_MESSAGE = "No Ads Available";

    // Initialises the network with the app key (setting "ad_app_key") and the four ad units, and
    // gives it a fresh random user id. Called from Start.
    void Init();

    // Rewarded flow; the callback gets true only when the reward was earned.
    engine::Routine ShowRewardedVideo(ResultCallback callback, std::string placementName = "");
    // Issues an interstitial load unless one is already in progress; ends in its first step.
    engine::Routine LoadInterstitialVideo();
    // Interstitial flow; true when the advert was shown and closed, or when interstitials are
    // switched off; false when none could be had or the network could not display it.
    engine::Routine ShowInterstitialVideo(ResultCallback callback, std::string placementName = "");

    // Creates the bottom banner once; afterwards displays it again.
    void ShowBannerAds();
    void HideBannerAds();
    void DestroyBannerAds();
    void RegisterBannerAdClickedCallback(std::function<void()> action);

    bool IsRewardedVideoAvailable() const { return _isRewardedVideoAvailability; }
    bool IsShowing() const { return _isRewardedVideoShowing || _isInterstitialVideoShowing; }
    void SetShowInterstitialEnabled(bool enable) { _isShowAdEnabled = enable; }

    // Read-outs for the shell and diagnostics.
    bool IsInterstitialVideoLoading() const { return _isInterstitialVideoLoading; }
    bool HasBannerInstance() const { return _hasBannerInstance; }
    bool IsBannerLoading() const { return _loadBannerRoutine.IsRunning(); }
    float LoadInterstitialElapsedTime() const { return _loadInterstitialElapsedTime; }
    const std::string& UserId() const { return _userId; }

    // The network's behaviour as the settings describe it.
    static sdk::ads::SimulationProfile ProfileFromSettings();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Routine LoadBanner(std::string placementName);
    void Subscribe();
    void Unsubscribe();
    static void PauseSound();
    static void UnPauseSound();
    static void ShowLoading();
    static void HideLoading();

    bool _isRewardedVideoShowing = false;
    bool _isRewardedVideoFinished = false;
    bool _isRewardedVideoAvailability = false;
    bool _isInterstitialVideoLoading = false;
    bool _isInterstitialVideoShowing = false;
    // Set by the show-failed report of the interstitial being shown: that flow ends with false.
    bool _isInterstitialShowFailed = false;
    float _loadInterstitialElapsedTime = 0.0f;
    bool _isShowAdEnabled = true;
    engine::Coroutine _loadBannerRoutine;
    bool _endLoadBanner = false;
    bool _hasBannerInstance = false;

    std::string _userId;
    bool _subscribed = false;
    std::vector<std::function<void()>> _unsubscribe;
};

} // namespace TQUL::Manager
