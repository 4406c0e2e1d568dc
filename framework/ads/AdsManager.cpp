/*
 * Shows rewarded videos, interstitials and a banner through MediationNetwork, and reports the
 * outcome of the full-screen ads to a callback. Start configures the network and then subscribes
 * to its events. The handlers set flags that the coroutines wait on, so a running show or load
 * depends on that subscription to finish. The two full-screen flows check each other's showing
 * flags before they begin, and handle sound and the loading screen around the ad. The removal
 * functions gathered while subscribing run on destroy, because the handlers capture this object.
 */
#include "framework/ads/AdsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/config/Settings.h"
#include "framework/shell/LoadingManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/SystemMessage.h"
#include "sdk/ads/MediationNetwork.h"

namespace TQUL::Manager {

using engine::Routine;
using sdk::ads::AdError;
using sdk::ads::MediationNetwork;
using sdk::ads::Placement;
namespace Wait = engine::Wait;

namespace {

std::string Describe(const AdError& e) { return "code=" + std::to_string(e.code) + " description=" + e.description; }

// Settings give milliseconds for latencies and seconds for durations, both inside their ranges.
float Number(const char* key) { return static_cast<float>(TQUL::Config::Settings::GetNumber(key)); }

} // namespace

sdk::ads::SimulationProfile AdsManager::ProfileFromSettings() {
    sdk::ads::SimulationProfile p;
    // The profile takes seconds, so a setting of 1500 becomes 1.5.
    p.interstitialLatency = Number("ads_interstitial_latency_ms") / 1000.0f;
    p.rewardedLatency = Number("ads_rewarded_latency_ms") / 1000.0f;
    p.bannerLatency = Number("ads_banner_latency_ms") / 1000.0f;
    p.fillRate = TQUL::Config::Settings::GetNumber("ads_fill_rate");
    p.interstitialSeconds = Number("ads_interstitial_seconds");
    p.rewardedSeconds = Number("ads_rewarded_seconds");
    return p;
}

// ---------------------------------------------------------------- collaborators (may be absent)

void AdsManager::PauseSound() {
    if (SoundManager::Inst) SoundManager::Inst->PauseSound();
}
void AdsManager::UnPauseSound() {
    if (SoundManager::Inst) SoundManager::Inst->UnPauseSound();
}
void AdsManager::ShowLoading() {
    if (LoadingManager::Inst) LoadingManager::Inst->ShowLoading();
}
void AdsManager::HideLoading() {
    if (LoadingManager::Inst) LoadingManager::Inst->HideLoading();
}

// ---------------------------------------------------------------- lifecycle

void AdsManager::Start() {
    // Only the instance held in Inst may set up the network; a duplicate would initialise it again
    // and hook a second set of handlers.
    if (Inst != this) return;
    Init();
    Subscribe();
}

void AdsManager::Init() {
    engine::Debug::Log("TQAdsManager -> Init()");
    // The profile goes in before Init, so the network starts with the configured latencies and
    // fill rate.
    MediationNetwork::SetProfile(ProfileFromSettings());
    MediationNetwork::Init(TQUL::Config::Settings::GetString(MediationNetwork::AppKeySetting),
                           {sdk::ads::AdUnit::RewardedVideo, sdk::ads::AdUnit::Interstitial,
                            sdk::ads::AdUnit::Offerwall, sdk::ads::AdUnit::Banner});
    // A fresh id every launch: the network must not be able to follow a player across runs.
    _userId = AnalyticsManager::NewGuid();
    MediationNetwork::SetDynamicUserId(_userId);
}

void AdsManager::Update() {
    // Restarted by ShowInterstitialVideo and counted in unscaled time, so the load time-out still
    // works while game time is stopped. The cap keeps the value from growing without end, and it
    // has to stay above TIME_OUT_INTERSTITIAL_LOAD or that time-out would never be reached.
    if (_loadInterstitialElapsedTime < LOAD_TIMER_CAP) _loadInterstitialElapsedTime += engine::Time::UnscaledDeltaTime();
}

void AdsManager::OnApplicationPause(bool paused) {
    engine::Debug::Log(std::string("TQAdsManager -> OnApplicationPause: ") + (paused ? "paused" : "resumed"));
    MediationNetwork::OnApplicationPause(paused);
}

void AdsManager::OnDestroy() {
    // The handlers capture this, so they must be gone before the object is.
    Unsubscribe();
    SingletonBehaviour<AdsManager>::OnDestroy();
}

// ---------------------------------------------------------------- rewarded video

Routine AdsManager::ShowRewardedVideo(ResultCallback callback, std::string placementName) {
    // The callback is a by-value parameter kept in the coroutine frame, so this reference stays
    // good across the awaits. An empty callback is allowed.
    auto report = [&callback](bool result) {
        if (callback) callback(result);
    };
    // Refused before sound, loading screen or flags are touched, so the ad already showing is not
    // disturbed.
    if (_isRewardedVideoShowing || _isInterstitialVideoShowing) {
        report(false);
        co_return;
    }
    PauseSound();
    ShowLoading();
    // Both flags are set before the network is asked to show, so a report that arrives during that
    // call is not overwritten. Clearing the finished flag keeps an earlier reward from counting
    // for this ad.
    _isRewardedVideoShowing = true;
    _isRewardedVideoFinished = false;

    if (!MediationNetwork::IsRewardedVideoAvailable()) {
        engine::Debug::Log("TQAdsManager -> ShowRewardedVideo: no rewarded video available");
        _isRewardedVideoShowing = false;
        TQUL::Utils::SystemMessage::Start(NO_ADS_MESSAGE, 1.0f, 1.0f, 0.5f);
        UnPauseSound();
        report(false);
        HideLoading();
        co_return;
    }

    MediationNetwork::ShowRewardedVideo(placementName);
    // Ends when RewardedVideoClosed or RewardedVideoShowFailed clears the flag.
    while (_isRewardedVideoShowing) {
        auto endOfFrame = Wait::EndOfFrame();
        co_await endOfFrame;
    }
    UnPauseSound();
    // Closing alone is not success: only the rewarded report sets the finished flag, so an ad
    // closed without one yields false. The callback runs with sound already back but the loading
    // screen still up.
    report(_isRewardedVideoFinished);
    HideLoading();
}

// ---------------------------------------------------------------- interstitial

Routine AdsManager::LoadInterstitialVideo() {
    if (!_isInterstitialVideoLoading) {
        // Set before the request, so an answer that comes during the call clears the flag instead
        // of being overwritten. The routine ends without waiting for the load; callers watch this
        // flag.
        _isInterstitialVideoLoading = true;
        MediationNetwork::LoadInterstitial();
    }
    co_return;
}

Routine AdsManager::ShowInterstitialVideo(ResultCallback callback, std::string placementName) {
    auto report = [&callback](bool result) {
        if (callback) callback(result);
    };
    if (!_isShowAdEnabled) {
        // With ads switched off the caller gets true at once and goes on as if the ad had been
        // shown.
        report(true);
        co_return;
    }
    if (_isRewardedVideoShowing || _isInterstitialVideoShowing) {
        report(false);
        co_return;
    }
    ShowLoading();

    if (!MediationNetwork::IsInterstitialReady()) {
        // If an earlier call timed out and its load is still pending, LoadInterstitialVideo makes
        // no new request. This call then waits for that same load, with the timer started afresh.
        _loadInterstitialElapsedTime = 0.0f;
        co_await LoadInterstitialVideo();
        while (_isInterstitialVideoLoading) {
            if (_loadInterstitialElapsedTime > TIME_OUT_INTERSTITIAL_LOAD) {
                // The load stays pending: its answer still clears the flag when it comes.
                UnPauseSound();
                HideLoading();
                report(false);
                co_return;
            }
            auto endOfFrame = Wait::EndOfFrame();
            co_await endOfFrame;
        }
    }

    PauseSound();
    _isInterstitialVideoShowing = true;
    // Asked again because the wait above also ends when the load fails, so leaving that loop does
    // not mean an ad is ready.
    if (!MediationNetwork::IsInterstitialReady()) {
        engine::Debug::Log("TQAdsManager -> ShowInterstitialVideo: no interstitial ready");
        _isInterstitialVideoShowing = false;
        UnPauseSound();
        report(false);
        HideLoading();
        co_return;
    }

    // Cleared before the show call, so a failure left from an earlier ad does not count and one
    // reported during the call is kept.
    _isInterstitialShowFailed = false;
    MediationNetwork::ShowInterstitial(placementName);
    // Either InterstitialClosed or InterstitialShowFailed ends this wait; the failure flag tells
    // them apart afterwards.
    while (_isInterstitialVideoShowing) {
        auto endOfFrame = Wait::EndOfFrame();
        co_await endOfFrame;
    }
    UnPauseSound();
    // Unlike the rewarded flow, the loading screen goes away before the callback runs.
    HideLoading();
    // A display the network reported as failed showed the player nothing: that is no success.
    report(!_isInterstitialShowFailed);
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBannerAds() {
    // While the first load is still waiting for its answer, further calls do nothing, so no second
    // banner is requested.
    if (_loadBannerRoutine.IsRunning()) return;
    if (_hasBannerInstance) {
        // A banner that was only hidden is displayed again without another load.
        MediationNetwork::DisplayBanner();
        return;
    }
    _loadBannerRoutine = StartCoroutine(LoadBanner(""));
}

Routine AdsManager::LoadBanner(std::string placementName) {
    MediationNetwork::LoadBanner(sdk::ads::BannerSize::Smart, sdk::ads::BannerPosition::Bottom, placementName);
    auto answered = Wait::Until([this] { return _endLoadBanner; });
    co_await answered;
    _loadBannerRoutine = {};
    _hasBannerInstance = true;
}

void AdsManager::HideBannerAds() { MediationNetwork::HideBanner(); }

void AdsManager::DestroyBannerAds() {
    MediationNetwork::DestroyBanner();
    // Sends the next ShowBannerAds down the load path instead of displaying a banner that is gone.
    _hasBannerInstance = false;
}

void AdsManager::RegisterBannerAdClickedCallback(std::function<void()> action) {
    // The reference matters: a copy would take the handler and the network's own event would never
    // call it.
    auto& event = MediationNetwork::Events().BannerClicked;
    const int token = event.Add([action = std::move(action)] {
        if (action) action();
    });
    // Joins the list that Subscribe fills, so the callback is removed together with the manager's
    // own handlers.
    _unsubscribe.push_back([&event, token] { event.Remove(token); });
}

// ---------------------------------------------------------------- network reports

void AdsManager::Subscribe() {
    // A second call would add every handler again and run each report twice.
    if (_subscribed) return;
    _subscribed = true;
    auto& ev = MediationNetwork::Events();
    // Both parameters are generic because the events pass different arguments. The stored closure
    // binds to the network's event itself, not to this call's parameter, so it stays usable after
    // hook returns, for as long as the event exists.
    auto hook = [this](auto& event, auto handler) {
        const int token = event.Add(std::move(handler));
        _unsubscribe.push_back([&event, token] { event.Remove(token); });
    };
    using engine::Debug;

    hook(ev.RewardedVideoAvailabilityChanged, [this](bool available) {
        Debug::Log(std::string("TQAdsManager -> RewardedVideoAvailabilityChanged: ") + (available ? "true" : "false"));
        // ShowRewardedVideo does not rely on this value; it asks the network at the moment of
        // showing.
        _isRewardedVideoAvailability = available;
    });
    hook(ev.RewardedVideoOpened, [] { Debug::Log("TQAdsManager -> RewardedVideoOpened"); });
    hook(ev.RewardedVideoStarted, [] { Debug::Log("TQAdsManager -> RewardedVideoStarted"); });
    hook(ev.RewardedVideoRewarded, [this](const Placement& p) {
        Debug::Log("TQAdsManager -> RewardedVideoRewarded: amount=" + std::to_string(p.rewardAmount) +
                   " name=" + p.rewardName);
        // Only marks the result. The show routine keeps waiting for the closed report, so the
        // player gets back to the game after the ad has gone.
        _isRewardedVideoFinished = true;
    });
    hook(ev.RewardedVideoClosed, [this] {
        Debug::Log("TQAdsManager -> RewardedVideoClosed");
        _isRewardedVideoShowing = false;
    });
    hook(ev.RewardedVideoEnded, [] { Debug::Log("TQAdsManager -> RewardedVideoEnded"); });
    hook(ev.RewardedVideoShowFailed, [this](const AdError& e) {
        Debug::Log("TQAdsManager -> RewardedVideoShowFailed: " + Describe(e));
        // No closed report follows a failed show; without this the flow would wait for ever.
        _isRewardedVideoShowing = false;
    });
    hook(ev.RewardedVideoClicked,
         [](const Placement& p) { Debug::Log("TQAdsManager -> RewardedVideoClicked: reward=" + p.rewardName); });

    // The reports for single instances are only logged; the show routine follows the general
    // reports above.
    hook(ev.RewardedInstanceLoaded,
         [](const std::string& id) { Debug::Log("TQAdsManager -> RewardedInstanceLoaded: instance=" + id); });
    hook(ev.RewardedInstanceLoadFailed, [](const std::string& id, const AdError& e) {
        Debug::Log("TQAdsManager -> RewardedInstanceLoadFailed: instance=" + id + " " + Describe(e));
    });
    hook(ev.RewardedInstanceOpened,
         [](const std::string& id) { Debug::Log("TQAdsManager -> RewardedInstanceOpened: instance=" + id); });
    hook(ev.RewardedInstanceRewarded,
         [](const std::string& id) { Debug::Log("TQAdsManager -> RewardedInstanceRewarded: instance=" + id); });
    hook(ev.RewardedInstanceClosed,
         [](const std::string& id) { Debug::Log("TQAdsManager -> RewardedInstanceClosed: instance=" + id); });
    hook(ev.RewardedInstanceShowFailed, [](const std::string& id, const AdError& e) {
        Debug::Log("TQAdsManager -> RewardedInstanceShowFailed: instance=" + id + " " + Describe(e));
    });
    hook(ev.RewardedInstanceClicked,
         [](const std::string& id) { Debug::Log("TQAdsManager -> RewardedInstanceClicked: instance=" + id); });

    hook(ev.InterstitialReady, [this] {
        Debug::Log("TQAdsManager -> InterstitialReady");
        _isInterstitialVideoLoading = false;
    });
    hook(ev.InterstitialLoadFailed, [this](const AdError& e) {
        Debug::Log("TQAdsManager -> InterstitialLoadFailed: " + Describe(e));
        // A failed load must end the wait as well, or ShowInterstitialVideo would sit there until
        // its time-out.
        _isInterstitialVideoLoading = false;
    });
    hook(ev.InterstitialShowSucceeded, [] { Debug::Log("TQAdsManager -> InterstitialShowSucceeded"); });
    hook(ev.InterstitialClicked, [] { Debug::Log("TQAdsManager -> InterstitialClicked"); });
    hook(ev.InterstitialOpened, [] { Debug::Log("TQAdsManager -> InterstitialOpened"); });
    hook(ev.InterstitialShowFailed, [this](const AdError& e) {
        Debug::Log("TQAdsManager -> InterstitialShowFailed: " + Describe(e));
        // Without this mark a failed display would look the same as a closed ad and be reported as
        // success.
        _isInterstitialShowFailed = true;
        _isInterstitialVideoShowing = false;
    });
    hook(ev.InterstitialClosed, [this] {
        Debug::Log("TQAdsManager -> InterstitialClosed");
        _isInterstitialVideoShowing = false;
    });

    hook(ev.BannerLoaded, [this] {
        Debug::Log("TQAdsManager -> BannerLoaded");
        _endLoadBanner = true;
    });
    hook(ev.BannerLoadFailed, [this](const AdError& e) {
        Debug::Log("TQAdsManager -> BannerLoadFailed: " + Describe(e));
        _endLoadBanner = true;
    });
    hook(ev.BannerClicked, [] { Debug::Log("TQAdsManager -> BannerClicked"); });
    hook(ev.BannerScreenPresented, [] { Debug::Log("TQAdsManager -> BannerScreenPresented"); });
    hook(ev.BannerScreenDismissed, [] { Debug::Log("TQAdsManager -> BannerScreenDismissed"); });
    hook(ev.BannerLeftApplication, [] { Debug::Log("TQAdsManager -> BannerLeftApplication"); });
}

void AdsManager::Unsubscribe() {
    // The list is emptied before the removals run, so a nested call would find nothing to remove
    // twice.
    auto pending = std::move(_unsubscribe);
    _unsubscribe.clear();
    for (auto& fn : pending) fn();
    // Allows Subscribe to hook the manager's handlers again. Callbacks added through
    // RegisterBannerAdClickedCallback are gone by now and would have to be registered anew.
    _subscribed = false;
}

} // namespace TQUL::Manager
