/*
 * Simulates an ad network: a load runs down a latency timer, gets a fill decision from the script
 * or the profile's rate, and answers the game through events. The public calls check that the
 * network is usable, change the shared State and start a Load or open an overlay; PostLateUpdate
 * then advances the loads and the running show. Answers go out through Report, which queues them
 * on the main thread, so a call returns before its handlers run. The State lives in a frame system
 * that is added to the world on first use. Init has to come first, since loads and shows fail with
 * an error until it has accepted an app key.
 */
#include "sdk/ads/MediationNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include "engine/core/Debug.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/BannerView.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::ads::MediationNetwork::ResetStatics), true);
} // namespace

namespace sdk::ads {
namespace {

// A load runs its latency, then its answer travels to the game; it counts as pending until the
// answer has arrived.
struct Load {
    bool pending = false;
    // Set when the timer has run out while the report is still queued, so Advance cannot answer
    // the same load twice. The report then puts a fresh Load in place, which allows the next one.
    bool answered = false;
    float timer = 0.0f;
};

// The advert on screen. State holds at most one, and its presence is what makes further shows fail
// with AlreadyShowing.
struct Show {
    enum class What { Interstitial, Rewarded, Instance };
    What what = What::Interstitial;
    std::string instanceId;
    Placement placement;
    float remaining = 0.0f;
    bool finished = false;
    engine::Ref<AdOverlay> view;
};

struct RewardedInstance {
    Load load;
    bool ready = false;
};

struct BannerSlot {
    Load load;
    BannerSize size = BannerSize::Smart;
    BannerPosition position = BannerPosition::Bottom;
    std::string placement;
    int request = 0; // which load an answer belongs to (a destroy or a new load supersedes it)
    bool hidden = false;
    engine::Ref<BannerView> view;
};

struct State {
    bool initialized = false;
    bool enabled = false;
    std::vector<AdUnit> units;
    std::string userId;
    bool paused = false;
    SimulationProfile profile;
    SimulationScript script;
    AdEvents events;
    MediationNetwork::Counters counters;

    // Written before the availability event is invoked, so a handler that asks gets the value it
    // was just told.
    bool rewardedAvailable = false;
    Load rewardedLoad;
    float rewardedRetry = -1.0f; // seconds until the next try after a no-fill; < 0: none due
    std::map<std::string, RewardedInstance> instances;

    bool interstitialReady = false;
    Load interstitialLoad;

    std::optional<Show> show;
    BannerSlot banner;
};

// Bumped on every reset, so a report posted before it is dropped when it would arrive after it.
uint64_t g_generation = 0;

class AdNetworkSystem;
AdNetworkSystem* Installed();

class AdNetworkSystem : public engine::FrameSystem {
public:
    const char* SystemName() const override { return "AdNetwork"; }
    void PostLateUpdate(float, float unscaledDt) override;
    // The views are dismissed first because replacing the state only drops the references to them.
    // Dismiss also clears their callbacks, so no closed report follows. Subscriptions, counters,
    // script and profile go with the old state.
    void Reset() override {
        if (state.show)
            if (AdOverlay* v = state.show->view.Get()) v->Dismiss();
        if (BannerView* b = state.banner.view.Get()) b->Dismiss();
        state = State{};
        ++g_generation;
    }
    State state;
};

AdNetworkSystem* Installed() {
    // Looked up again after adding, since the world takes ownership of the new system. A world
    // without the system gets one in its default state, as if Init had never been called.
    if (auto* s = engine::World::System<AdNetworkSystem>()) return s;
    engine::World::AddSystem(std::make_unique<AdNetworkSystem>());
    return engine::World::System<AdNetworkSystem>();
}

State& S() { return Installed()->state; }

// Reports go through the main-thread queue: the caller always hears back in a later frame.
void Report(std::function<void()> fn) {
    // Taken when the report is posted and compared when it runs: one posted in generation 3 is
    // dropped if a Reset has made it 4 by then.
    const uint64_t generation = g_generation;
    engine::MainThread::Post([generation, fn = std::move(fn)] {
        if (generation == g_generation) fn();
    });
}

// A countdown of 1e9 s would never move (1/60 is below a float's step there) and NaN never ends.
float Bounded(float seconds) { return seconds > 0.0f ? std::min(seconds, SimulationProfile::LongestSeconds) : 0.0f; }

// The script's latency wins over the profile's. It is bounded here because the script can be
// written directly, without the checks of SetProfile: -2 becomes 0.
float LatencyOf(float profileValue) { return Bounded(S().script.latency.value_or(profileValue)); }

bool DecideFill() {
    const State& s = S();
    switch (s.script.fill) {
    case SimulationScript::Fill::Always: return true;
    case SimulationScript::Fill::Never: return false;
    case SimulationScript::Fill::NoAnswer: return false;
    case SimulationScript::Fill::Rate: break;
    }
    // The two ends are settled without drawing a random number, so a rate of 0 or 1 is exact. In
    // between, a rate of 0.25 fills when the draw is below 0.25.
    if (s.profile.fillRate >= 1.0) return true;
    if (s.profile.fillRate <= 0.0) return false;
    return engine::Random::Value() < static_cast<float>(s.profile.fillRate);
}

// Advances a pending load; true once it has its answer. Loads never answer under NoAnswer.
bool Advance(Load& load, float dt) {
    // Under NoAnswer the timer stands still, so a pending load goes on from where it was once the
    // script changes.
    if (!load.pending || load.answered || S().script.fill == SimulationScript::Fill::NoAnswer) return false;
    load.timer -= dt;
    // With a latency of 0.05 and frames of 0.02, the timer goes 0.03, 0.01, -0.01 and the load
    // answers on the third frame. A latency of 0 answers on the first.
    if (load.timer > 0.0f) return false;
    load.answered = true;
    return true;
}

void Begin(Load& load, float latency) {
    load.pending = true;
    load.answered = false;
    load.timer = latency;
}

// Meant for callers that have found Usable false; with a usable network it would still name the
// app key as the cause.
AdError Unavailable() {
    const State& s = S();
    if (!s.initialized) return {AdError::NotInitialized, "the network is not initialised"};
    return {AdError::InvalidAppKey, "adverts are disabled: the app key is invalid"};
}

bool Usable() { return S().initialized && S().enabled; }

bool HasUnit(AdUnit unit) {
    const auto& u = S().units;
    return std::find(u.begin(), u.end(), unit) != u.end();
}

void StartRewardedLoad() {
    State& s = S();
    // These checks make the call harmless at any time: a video already loaded or on its way is
    // kept, and no second load starts beside it.
    if (!Usable() || !HasUnit(AdUnit::RewardedVideo) || s.rewardedAvailable || s.rewardedLoad.pending) return;
    s.rewardedRetry = -1.0f;
    Begin(s.rewardedLoad, LatencyOf(s.profile.rewardedLatency));
}

void SetRewardedAvailable(bool available) {
    State& s = S();
    // Reports changes only. Code that has already written the flag, or wants to repeat the current
    // value, invokes the event itself.
    if (s.rewardedAvailable == available) return;
    s.rewardedAvailable = available;
    s.events.RewardedVideoAvailabilityChanged.Invoke(available);
}

void FinishShow();
void CloseShow();

// Expects that no show is running, which the public show calls check first; it replaces State's
// show without closing the old one.
void OpenOverlay(Show::What what, AdOverlay::Kind kind, float seconds, Placement placement, std::string instanceId) {
    State& s = S();
    Show show;
    show.what = what;
    show.placement = std::move(placement);
    show.instanceId = std::move(instanceId);
    show.remaining = seconds > 0.0f ? seconds : 0.0f;
    AdOverlay* view = AdOverlay::Create(kind, AdCreative::Pick(), show.remaining);
    show.view = view;
    view->onClose = [] { CloseShow(); };
    // Looks the show up when the tap comes and copies the placement or id into the report, because
    // the show may be closed before the report is delivered.
    view->onClick = [] {
        State& st = S();
        if (!st.show) return;
        const Show& current = *st.show;
        if (current.what == Show::What::Interstitial)
            Report([] { S().events.InterstitialClicked.Invoke(); });
        else if (current.what == Show::What::Rewarded)
            Report([p = current.placement] { S().events.RewardedVideoClicked.Invoke(p); });
        else
            Report([id = current.instanceId] { S().events.RewardedInstanceClicked.Invoke(id); });
    };
    s.show = std::move(show);
}

// The countdown ran out: a rewarded video has been watched to the end, an interstitial may close.
void FinishShow() {
    State& s = S();
    // The finished flag lets the reward be reported once per show.
    if (!s.show || s.show->finished) return;
    Show& show = *s.show;
    show.finished = true;
    show.remaining = 0.0f;
    if (AdOverlay* v = show.view.Get()) v->SetFinished();
    if (show.what == Show::What::Rewarded) {
        // Posted before any CloseShow below, so the reward and the end reach the game ahead of the
        // closed report. CloseShow also ends the life of the object `show` refers to, so nothing
        // may use it afterwards.
        Report([p = show.placement] {
            S().events.RewardedVideoRewarded.Invoke(p);
            S().events.RewardedVideoEnded.Invoke();
        });
        if (s.script.autoWatch) CloseShow();
    } else if (show.what == Show::What::Instance) {
        Report([id = show.instanceId] { S().events.RewardedInstanceRewarded.Invoke(id); });
        if (s.script.autoWatch) CloseShow();
    } else if (s.script.autoClose) {
        CloseShow();
    }
}

// The player closed the advert (or it closed itself). A rewarded video closed before its end
// earns nothing: no rewarded or ended report is sent.
void CloseShow() {
    State& s = S();
    if (!s.show) return;
    // The show is moved out and cleared before anything else happens, so a second CloseShow finds
    // nothing and cannot report the closing twice.
    Show show = std::move(*s.show);
    s.show.reset();
    if (AdOverlay* v = show.view.Get()) v->Dismiss();
    switch (show.what) {
    case Show::What::Interstitial: Report([] { S().events.InterstitialClosed.Invoke(); }); break;
    case Show::What::Rewarded:
        Report([] { S().events.RewardedVideoClosed.Invoke(); });
        // The next video starts loading when this one closes, not while it plays. Instances and
        // interstitials wait for the game to ask again.
        StartRewardedLoad();
        break;
    case Show::What::Instance:
        Report([id = show.instanceId] { S().events.RewardedInstanceClosed.Invoke(id); });
        break;
    }
}

void AdNetworkSystem::PostLateUpdate(float, float unscaledDt) {
    State& s = state;
    // Unscaled time keeps loads and adverts going when the game's time scale is 0. A negative or
    // NaN step counts as 0.
    const float dt = unscaledDt > 0.0f ? unscaledDt : 0.0f;

    if (Advance(s.rewardedLoad, dt)) {
        // Fill is decided as the latency ends and carried in the report, so a script changed
        // before delivery does not alter the answer.
        const bool fill = DecideFill();
        // Availability turns true when the report arrives, so what the game can ask and what it
        // has been told agree. A no-fill is silent (availability stays false) and retried later.
        Report([fill] {
            State& st = S();
            st.rewardedLoad = Load{};
            if (fill)
                SetRewardedAvailable(true);
            else
                st.rewardedRetry = st.profile.rewardedRetrySeconds > 0.0f ? st.profile.rewardedRetrySeconds : 0.0f;
        });
    } else if (s.rewardedRetry >= 0.0f) {
        s.rewardedRetry -= dt;
        // The countdown goes below zero once, which both starts the load and marks the retry as
        // used. A delay of 0 therefore retries on the next frame with a positive step.
        if (s.rewardedRetry < 0.0f) StartRewardedLoad();
    }

    for (auto& [id, inst] : s.instances) {
        if (!Advance(inst.load, dt)) continue;
        // The id is copied because the report outlives this loop. Handlers do not run here either,
        // so they cannot add instances to the map while it is being walked.
        Report([id = id, fill = DecideFill()] {
            RewardedInstance& i = S().instances[id];
            i.load = Load{};
            i.ready = fill;
            if (fill)
                S().events.RewardedInstanceLoaded.Invoke(id);
            else
                S().events.RewardedInstanceLoadFailed.Invoke(id, AdError{AdError::NoFill, "no fill"});
        });
    }

    if (Advance(s.interstitialLoad, dt)) {
        Report([fill = DecideFill()] {
            State& st = S();
            st.interstitialLoad = Load{};
            // A no-fill is final for an interstitial: nothing retries it, and the game has to call
            // LoadInterstitial again.
            st.interstitialReady = fill;
            if (fill)
                st.events.InterstitialReady.Invoke();
            else
                st.events.InterstitialLoadFailed.Invoke(AdError{AdError::NoFill, "no fill"});
        });
    }

    if (Advance(s.banner.load, dt)) {
        Report([fill = DecideFill(), request = s.banner.request] {
            State& st = S();
            // If load 1 has answered and LoadBanner makes the request 2 before this runs, the old
            // answer is dropped. It leaves banner.load alone, as that now belongs to request 2.
            if (request != st.banner.request) return;
            st.banner.load = Load{};
            if (!fill) {
                st.events.BannerLoadFailed.Invoke(AdError{AdError::NoFill, "no fill"});
                return;
            }
            BannerView* view = BannerView::Create(st.banner.size, st.banner.position, AdCreative::Pick());
            // HideBanner may have been called while the load was running; the strip is then
            // created hidden but still reported as loaded.
            view->SetVisible(!st.banner.hidden);
            view->onClick = [] { Report([] { S().events.BannerClicked.Invoke(); }); };
            st.banner.view = view;
            st.events.BannerLoaded.Invoke();
        });
    }

    if (s.show) {
        Show& show = *s.show;
        if (!show.view) {
            // The overlay vanished under us (the world was torn down): the advert is over.
            CloseShow();
        } else if (!show.finished && !s.paused) {
            // OnApplicationPause stops only this countdown; the loads above keep running.
            show.remaining -= dt;
            if (show.remaining <= 0.0f)
                FinishShow();
            else
                show.view->SetRemaining(show.remaining);
        }
    }
}

} // namespace

bool MediationNetwork::IsValidAppKey(const std::string& appKey) {
    if (appKey.size() != 9) return false;
    // Upper-case digits are refused: "0123abcde" passes, while "0123ABCDE" and the eight
    // characters "0123abcd" do not.
    return std::all_of(appKey.begin(), appKey.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void MediationNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    State& s = S();
    // The first call decides. After a refused key the network counts as initialised but disabled,
    // and a later Init changes nothing until a reset.
    if (s.initialized) return;
    s.initialized = true;
    s.units = adUnits;
    s.enabled = IsValidAppKey(appKey);
    if (!s.enabled) {
        // Never echo the key: it is an outside identity and logs travel.
        engine::Debug::LogError(std::string("ads: the app key (setting \"") + AppKeySetting +
                                "\") is not 9 lower-case hexadecimal characters; adverts are disabled");
        // Sent although the flag was false all along, so a game waiting for a first availability
        // report gets one.
        if (HasUnit(AdUnit::RewardedVideo))
            Report([] { S().events.RewardedVideoAvailabilityChanged.Invoke(false); });
        return;
    }
    StartRewardedLoad();
}

bool MediationNetwork::IsInitialized() { return S().initialized; }
bool MediationNetwork::IsEnabled() { return S().enabled; }
const std::vector<AdUnit>& MediationNetwork::InitializedUnits() { return S().units; }

void MediationNetwork::SetDynamicUserId(const std::string& userId) { S().userId = userId; }
const std::string& MediationNetwork::DynamicUserId() { return S().userId; }
void MediationNetwork::OnApplicationPause(bool paused) { S().paused = paused; }
bool MediationNetwork::IsPaused() { return S().paused; }

// False while an advert of any kind is on screen, even with a video loaded. No availability event
// marks that.
bool MediationNetwork::IsRewardedVideoAvailable() { return Usable() && S().rewardedAvailable && !S().show; }

Placement MediationNetwork::GetRewardedPlacement(const std::string& placementName) {
    return Placement{placementName.empty() ? Placement::DefaultRewarded : placementName, "Coins", 1};
}

void MediationNetwork::ShowRewardedVideo(const std::string& placementName) {
    State& s = S();
    // Counts calls, so refused shows are included.
    ++s.counters.rewardedShows;
    auto fail = [](AdError e) { Report([e] { S().events.RewardedVideoShowFailed.Invoke(e); }); };
    if (!Usable()) return fail(Unavailable());
    if (s.show) return fail({AdError::AlreadyShowing, "an advert is already showing"});
    if (!s.rewardedAvailable) return fail({AdError::NothingToShow, "no rewarded video is available"});
    // Comes before the flag is cleared, so a scripted failure leaves the video available for
    // another try.
    if (s.script.failShows) return fail({AdError::ShowFailed, "the video could not be played"});
    // Availability drops at once, while the event for it follows in the report below, after Opened
    // and Started.
    s.rewardedAvailable = false;
    OpenOverlay(Show::What::Rewarded, AdOverlay::Kind::Rewarded, s.profile.rewardedSeconds,
                GetRewardedPlacement(placementName), {});
    Report([] {
        State& st = S();
        st.events.RewardedVideoOpened.Invoke();
        st.events.RewardedVideoStarted.Invoke();
        st.events.RewardedVideoAvailabilityChanged.Invoke(false);
    });
}

void MediationNetwork::LoadRewardedInstance(const std::string& instanceId) {
    State& s = S();
    if (!Usable()) {
        Report([instanceId, e = Unavailable()] { S().events.RewardedInstanceLoadFailed.Invoke(instanceId, e); });
        return;
    }
    RewardedInstance& inst = s.instances[instanceId];
    // An instance that is already loaded is reported again in place of a new load. A call during a
    // pending load joins it, so two calls then get one answer.
    if (inst.ready) {
        Report([instanceId] { S().events.RewardedInstanceLoaded.Invoke(instanceId); });
        return;
    }
    if (!inst.load.pending) Begin(inst.load, LatencyOf(s.profile.rewardedLatency));
}

bool MediationNetwork::IsRewardedInstanceReady(const std::string& instanceId) {
    const auto& m = S().instances;
    // Uses find because operator[] would create an entry for an id that was merely asked about.
    auto it = m.find(instanceId);
    return Usable() && it != m.end() && it->second.ready && !S().show;
}

void MediationNetwork::ShowRewardedInstance(const std::string& instanceId) {
    State& s = S();
    ++s.counters.rewardedShows;
    auto fail = [instanceId](AdError e) {
        Report([instanceId, e] { S().events.RewardedInstanceShowFailed.Invoke(instanceId, e); });
    };
    if (!Usable()) return fail(Unavailable());
    if (s.show) return fail({AdError::AlreadyShowing, "an advert is already showing"});
    auto it = s.instances.find(instanceId);
    if (it == s.instances.end() || !it->second.ready) return fail({AdError::NothingToShow, "the instance is not loaded"});
    // Used up before the scripted failure is checked, so a failed show needs a new load.
    it->second.ready = false;
    if (s.script.failShows) return fail({AdError::ShowFailed, "the video could not be played"});
    OpenOverlay(Show::What::Instance, AdOverlay::Kind::Rewarded, s.profile.rewardedSeconds,
                GetRewardedPlacement(""), instanceId);
    Report([instanceId] { S().events.RewardedInstanceOpened.Invoke(instanceId); });
}

void MediationNetwork::LoadInterstitial() {
    State& s = S();
    ++s.counters.interstitialLoads;
    if (!Usable()) {
        Report([e = Unavailable()] { S().events.InterstitialLoadFailed.Invoke(e); });
        return;
    }
    if (s.interstitialReady) {
        Report([] { S().events.InterstitialReady.Invoke(); });
        return;
    }
    // Calls made while a load is pending share its single answer.
    if (!s.interstitialLoad.pending) Begin(s.interstitialLoad, LatencyOf(s.profile.interstitialLatency));
}

bool MediationNetwork::IsInterstitialReady() { return Usable() && S().interstitialReady && !S().show; }

void MediationNetwork::ShowInterstitial(const std::string& placementName) {
    State& s = S();
    ++s.counters.interstitialShows;
    auto fail = [](AdError e) { Report([e] { S().events.InterstitialShowFailed.Invoke(e); }); };
    if (!Usable()) return fail(Unavailable());
    if (s.show) return fail({AdError::AlreadyShowing, "an advert is already showing"});
    if (!s.interstitialReady) return fail({AdError::NothingToShow, "no interstitial is ready"});
    // Shown or broken, a loaded interstitial is used up.
    s.interstitialReady = false;
    if (s.script.failShows) return fail({AdError::ShowFailed, "the advert could not be displayed"});
    Placement placement{placementName.empty() ? Placement::DefaultInterstitial : placementName, "", 0};
    OpenOverlay(Show::What::Interstitial, AdOverlay::Kind::Interstitial, s.profile.interstitialSeconds,
                std::move(placement), {});
    Report([] {
        S().events.InterstitialOpened.Invoke();
        S().events.InterstitialShowSucceeded.Invoke();
    });
}

void MediationNetwork::LoadBanner(BannerSize size, BannerPosition position, const std::string& placementName) {
    State& s = S();
    ++s.counters.bannerLoads;
    if (!Usable()) {
        Report([e = Unavailable()] { S().events.BannerLoadFailed.Invoke(e); });
        return;
    }
    // The old banner goes at once, not when the new one arrives, so a no-fill leaves none on
    // screen. Unlike the other loads, a new call replaces a pending one and restarts the latency.
    if (BannerView* old = s.banner.view.Get()) old->Dismiss();
    s.banner.view = nullptr;
    s.banner.size = size;
    s.banner.position = position;
    s.banner.placement = placementName;
    s.banner.hidden = false;
    ++s.banner.request;
    Begin(s.banner.load, LatencyOf(s.profile.bannerLatency));
}

void MediationNetwork::DisplayBanner() {
    State& s = S();
    // Before the load has answered there is no view yet; the flag alone then decides how the
    // banner appears.
    s.banner.hidden = false;
    if (BannerView* v = s.banner.view.Get()) v->SetVisible(true);
}

void MediationNetwork::HideBanner() {
    State& s = S();
    s.banner.hidden = true;
    if (BannerView* v = s.banner.view.Get()) v->SetVisible(false);
}

void MediationNetwork::DestroyBanner() {
    State& s = S();
    if (BannerView* v = s.banner.view.Get()) v->Dismiss();
    const int request = s.banner.request;
    s.banner = BannerSlot{};
    // The number must carry on past the reset. If it fell from 3 back to 0, later loads would
    // count up to 3 again and could match an old answer still in the queue.
    s.banner.request = request + 1;
}

AdEvents& MediationNetwork::Events() { return S().events; }

void MediationNetwork::SetProfile(const SimulationProfile& profile) {
    SimulationProfile p = profile;
    // NaN is caught first because clamp would pass it through. A rate of 1.7 becomes 1 and -0.5
    // becomes 0.
    p.fillRate = std::isnan(p.fillRate) ? 0.0 : std::clamp(p.fillRate, 0.0, 1.0);
    for (float* seconds : {&p.interstitialLatency, &p.rewardedLatency, &p.bannerLatency, &p.interstitialSeconds,
                           &p.rewardedSeconds, &p.rewardedRetrySeconds})
        *seconds = Bounded(*seconds);
    // Timers already running keep their old length; the new values count from the next load, retry
    // or show.
    S().profile = p;
}

const SimulationProfile& MediationNetwork::Profile() { return S().profile; }
SimulationScript& MediationNetwork::Script() { return S().script; }

AdOverlay* MediationNetwork::CurrentOverlay() {
    const State& s = S();
    // Null as soon as the show is closed, even while the overlay lingers to catch a second tap.
    return s.show ? s.show->view.Get() : nullptr;
}

BannerView* MediationNetwork::Banner() { return S().banner.view.Get(); }

const MediationNetwork::Counters& MediationNetwork::GetCounters() { return S().counters; }

// Goes through Installed, so it also works, and adds the system, when nothing has used the network
// yet.
void MediationNetwork::ResetStatics() { Installed()->Reset(); }

} // namespace sdk::ads
