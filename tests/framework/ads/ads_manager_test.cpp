/*
 * Drives the advert manager against the simulated network and checks what a player and a caller
 * would notice: the callback's answer, the paused music, the loading icon, the overlay and the
 * log. A typical test starts the manager, scripts how the network behaves, launches a flow and
 * steps frames until the Outcome is filled. Script changes that concern loading must come before
 * the load begins, those that concern showing before the show. Frame limits assume 60 steps per
 * second.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "sdk/ads/BannerView.h"
#include "tests/framework/ads/AdsFixture.h"

using adstest::AdsFixture;
using adstest::Outcome;
using sdk::ads::MediationNetwork;
using Fill = sdk::ads::SimulationScript::Fill;

namespace {

// ---------------------------------------------------------------- start-up

TEST_F(AdsFixture, StartUpInitialisesTheNetworkWithTheFourUnitsAndAFreshUserId) {
    StartManager();
    EXPECT_TRUE(HasLog("TQAdsManager -> Init()"));
    ASSERT_TRUE(MediationNetwork::IsInitialized());
    EXPECT_TRUE(MediationNetwork::IsEnabled());
    using sdk::ads::AdUnit;
    // Vectors compare element by element, so the order of the units counts as well as their
    // number.
    EXPECT_EQ(MediationNetwork::InitializedUnits(),
              (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner}));
    const std::string id = MediationNetwork::DynamicUserId();
    // The fixed 4 and the [89ab] class are the version and variant digits of a random (version 4)
    // UUID.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(ads->UserId(), id);

    // The next launch gets another id.
    engine::World::Reset();
    // World and statics are both cleared to imitate a new process; StartManager then replaces the
    // fixture's manager pointer, so the old one is not used again.
    engine::Statics::ResetStatics();
    StartManager();
    EXPECT_NE(MediationNetwork::DynamicUserId(), id);
}

TEST_F(AdsFixture, AvailabilityReportsReachTheFlag) {
    StartManager();
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    // 120 frames are 2 s, ample for the 0.5 s load and the report that follows it.
    ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoAvailable(); }, 120));
    EXPECT_TRUE(HasLog("RewardedVideoAvailabilityChanged: true"));
}

// ---------------------------------------------------------------- rewarded video

struct RewardedCase {
    const char* name;
    float closeAfter; // seconds of the video watched before the player presses ×
    bool expected;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failures in place
// of raw bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used because AdsFixture already brings in ::testing::Test; TestWithParam
// would add that base a second time.
class RewardedClose : public AdsFixture, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedClose, OnlyAVideoWatchedToTheEndEarnsTheReward) {
    StartManager();
    ASSERT_TRUE(WaitRewardedAvailable());
    Outcome o;
    StartRewarded(o);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GetKind(), sdk::ads::AdOverlay::Kind::Rewarded);
    EXPECT_TRUE(SoundPaused());
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(ads->IsShowing());

    // The rewarded video lasts 3 s: closing after 1.0 or 2.9 s falls short of the end, 3.5 s lies
    // past it. In all three cases the overlay must still be up, since nothing closes it but the
    // press below.
    StepSeconds(GetParam().closeAfter);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(o.calls, 0) << "the flow waits for the player";
    Overlay()->CloseButton()->Press();
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 10));
    EXPECT_EQ(o.result, GetParam().expected);
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(ads->IsShowing());
    // Another half second of frames would expose a second callback arriving after the first.
    Step(30);
    EXPECT_EQ(o.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedClose,
                         ::testing::Values(RewardedCase{"ClosedAfterOneSecond", 1.0f, false},
                                           RewardedCase{"ClosedJustBeforeTheEnd", 2.9f, false},
                                           RewardedCase{"ClosedAfterTheEnd", 3.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, AnAutoWatchedRewardedVideoReportsInTheNetworksOrder) {
    StartManager();
    ASSERT_TRUE(WaitRewardedAvailable());
    // With autoWatch the network plays and closes the video without a button press. The 400 frames
    // below are about 6.7 s, enough for the 3 s video and its reports.
    Script().autoWatch = true;
    Outcome o;
    StartRewarded(o, "ShopCoins");
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 400));
    EXPECT_EQ(o.result, true);
    const int opened = LogIndex("RewardedVideoOpened"), started = LogIndex("RewardedVideoStarted"),
              rewarded = LogIndex("RewardedVideoRewarded"), ended = LogIndex("RewardedVideoEnded"),
              closed = LogIndex("RewardedVideoClosed");
    // Only the first index needs this check: LogIndex gives -1 for a missing line, and with opened
    // at 0 or more, each later index must be larger still, so a missing report breaks the chain.
    ASSERT_GE(opened, 0);
    EXPECT_LT(opened, started);
    EXPECT_LT(started, rewarded);
    EXPECT_LT(rewarded, ended);
    EXPECT_LT(ended, closed);
    EXPECT_TRUE(HasLog("RewardedVideoRewarded: amount=1 name=Coins"));
}

TEST_F(AdsFixture, NoRewardedVideoShowsTheMessageAndReportsFalse) {
    // Set before the manager starts, because the rewarded video begins loading without a request
    // and would otherwise be filled.
    Script().fill = Fill::Never;
    StartManager();
    // Two seconds let the 0.5 s load come back empty, so the refusal is due to the missing fill
    // and not to a load still under way.
    Step(120);
    Outcome o;
    StartRewarded(o);
    // Nothing to wait for: the flow ends inside the call.
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.result, false);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(ads->IsShowing());
    ASSERT_NE(message->Root(), nullptr);
    // The message box is the player's only sign here, as no overlay, icon or pause appears.
    EXPECT_TRUE(message->Root()->ActiveSelf());
    EXPECT_EQ(message->Root()->GetComponent<engine::Text>()->GetText(), "No Ads Available");
    EXPECT_FLOAT_EQ(TQUL::Utils::SystemMessage::DispTime(), 1.0f);
    EXPECT_FLOAT_EQ(TQUL::Utils::SystemMessage::FadeOutTime(), 1.0f);
    EXPECT_FLOAT_EQ(TQUL::Utils::SystemMessage::BgFadeMaxAlpha(), 0.5f);
}

TEST_F(AdsFixture, ARewardedVideoTheNetworkCannotPlayEndsWithFalse) {
    StartManager();
    ASSERT_TRUE(WaitRewardedAvailable());
    // Switched on after the load succeeded, so availability is real and the failure happens at the
    // show itself.
    Script().failShows = true;
    Outcome o;
    StartRewarded(o);
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 10)) << "a failed show must not leave the flow waiting";
    EXPECT_EQ(o.result, false);
    EXPECT_TRUE(HasLog("RewardedVideoShowFailed: code=521"));
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(ads->IsShowing());
}

// ---------------------------------------------------------------- interstitial

TEST_F(AdsFixture, APreloadedInterstitialShowsAndReportsTrueWhenClosed) {
    StartManager();
    PreloadInterstitial();
    // True straight after the call, as the load coroutine reaches the network before its first
    // wait.
    EXPECT_TRUE(ads->IsInterstitialVideoLoading());
    ASSERT_TRUE(WaitInterstitialReady());
    EXPECT_FALSE(ads->IsInterstitialVideoLoading());

    Outcome o;
    StartInterstitial(o);
    ASSERT_NE(Overlay(), nullptr) << "a ready interstitial goes up at once";
    EXPECT_EQ(Overlay()->GetKind(), sdk::ads::AdOverlay::Kind::Interstitial);
    EXPECT_TRUE(SoundPaused());
    EXPECT_TRUE(LoadingShown());
    // Half a second into a 2 s advert, so the press that follows must be ignored and the flow must
    // stay open.
    Step(30);
    Overlay()->CloseButton()->Press();
    Step(3);
    ASSERT_NE(Overlay(), nullptr) << "× is not usable before the countdown ends";
    EXPECT_EQ(o.calls, 0);

    // Together with the 33 frames already stepped this makes about 2.55 s, past the 2 s countdown,
    // so the same button now works.
    StepSeconds(2.0);
    ASSERT_TRUE(Overlay()->Finished());
    Overlay()->CloseButton()->Press();
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 10));
    EXPECT_EQ(o.result, true);
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdsFixture, AnInterstitialNotReadyIsLoadedThenShown) {
    StartManager();
    // Closes the advert without a press, so the flow can run from load to answer unattended.
    Script().autoClose = true;
    Outcome o;
    StartInterstitial(o);
    EXPECT_TRUE(LoadingShown());
    EXPECT_FALSE(SoundPaused()) << "sound keeps playing while the advert loads";
    EXPECT_EQ(MediationNetwork::GetCounters().interstitialLoads, 1);
    // The flow moves from loading to showing by itself; the music is paused only from this point,
    // while the icon has been up since the request.
    ASSERT_TRUE(StepUntil([] { return Overlay() != nullptr; }, 120));
    EXPECT_TRUE(SoundPaused());
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 300));
    EXPECT_EQ(o.result, true);
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
}

// The durations reach the network through the settings: a day-long or overflowing one is refused
// there and the advert still ends on the shipped default.
TEST_F(AdsFixture, AHugeAdvertDurationSettingIsRefusedAndTheAdvertStillEnds) {
    // Written into the persistent directory and read back by Load, so the value takes the same
    // route as a player's settings file.
    std::ofstream(std::filesystem::path(dir) / "settings.json") << R"({"ads_interstitial_seconds": 1e9})";
    TQUL::Config::Settings::Load(CS_ASSETS_DIR, dir);
    ASSERT_EQ(TQUL::Config::Settings::Problems().size(), 1u);
    EXPECT_NE(TQUL::Config::Settings::Problems()[0].find("\"ads_interstitial_seconds\" = 1e+09"), std::string::npos)
        << TQUL::Config::Settings::Problems()[0];
    StartManager();
    Script().autoClose = true;
    Outcome o;
    StartInterstitial(o);
    ASSERT_TRUE(StepUntil([] { return Overlay() != nullptr; }, 120));
    // Five seconds on the label shows that neither the refused 1e9 nor the 2 set by SetUp is in
    // force.
    EXPECT_EQ(Overlay()->CountdownLabel()->GetText(), "Ad ends in 5 s");
    // 3660 frames are 61 s. The 5 s advert needs about 300 of them; the limit just keeps a stuck
    // advert from hanging the test.
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 60 * 60 + 60)) << "within the longest advert";
    EXPECT_EQ(o.result, true);
    EXPECT_FALSE(SoundPaused());
}

// The parameter is the time scale: 1 for normal play, 0 for a paused game.
class InterstitialTimeout : public AdsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(InterstitialTimeout, ALoadThatNeverAnswersEndsAfterJustOver15SecondsOfRealTime) {
    StartManager();
    // NoAnswer leaves the load without success or failure, so the flow can end only through its
    // own time-out. Never, used in other tests, does report a failure.
    Script().fill = Fill::NoAnswer;
    // With scale 0 scaled time stands still; a time-out counted in it would never be reached and
    // the caller would wait forever.
    engine::Time::SetTimeScale(GetParam());
    Outcome o;
    StartInterstitial(o);
    StepSeconds(14.9);
    EXPECT_EQ(o.calls, 0);
    EXPECT_TRUE(LoadingShown());
    // 14.9 s plus 0.2 s gives 15.1 s, so the two checks bracket the limit from both sides.
    StepSeconds(0.2);
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.result, false);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(SoundPaused());
    EXPECT_EQ(Overlay(), nullptr);

    // The load is still pending, so another request waits for it instead of loading again.
    EXPECT_TRUE(ads->IsInterstitialVideoLoading());
    Outcome again;
    StartInterstitial(again);
    Step(5);
    // Still the one load of the first request. The second flow has its own wait, hence no answer
    // after five frames.
    EXPECT_EQ(MediationNetwork::GetCounters().interstitialLoads, 1);
    EXPECT_EQ(again.calls, 0);
}

// GoogleTest needs names made of letters and digits, so the scales are mapped to words; "0.0"
// would not be accepted.
INSTANTIATE_TEST_SUITE_P(Ads, InterstitialTimeout, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0.0f ? "GamePaused" : "NormalTime"; });

TEST_F(AdsFixture, AnInterstitialLoadThatFailsEndsTheWaitAtOnceWithFalse) {
    StartManager();
    Script().fill = Fill::Never;
    Outcome o;
    StartInterstitial(o);
    // Load latency (0.5 s) plus delivery, far below the 15 s time-out.
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 45));
    EXPECT_EQ(o.result, false);
    EXPECT_TRUE(HasLog("InterstitialLoadFailed: code=509"));
    EXPECT_TRUE(HasLog("no interstitial ready"));
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(ads->IsShowing());
}

TEST_F(AdsFixture, AnInterstitialTheNetworkFailsToDisplayEndsWithFalse) {
    StartManager();
    PreloadInterstitial();
    ASSERT_TRUE(WaitInterstitialReady());
    // The load has already succeeded, so this failure comes from the display step.
    Script().failShows = true;
    Outcome o;
    StartInterstitial(o);
    EXPECT_EQ(o.calls, 0) << "the failure arrives after the show call";
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 10));
    EXPECT_EQ(o.result, false);
    EXPECT_TRUE(HasLog("InterstitialShowFailed: code=521"));
    EXPECT_FALSE(SoundPaused());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(ads->IsShowing());

    // The flag is per flow: the next interstitial that does show ends with true again.
    Script().failShows = false;
    // 400 frames cover a fresh 0.5 s load, should one be needed, and the 2 s advert, together
    // about 150 frames.
    Script().autoClose = true;
    Outcome next;
    StartInterstitial(next);
    ASSERT_TRUE(StepUntil([&] { return next.calls > 0; }, 400));
    EXPECT_EQ(next.result, true);
}

TEST_F(AdsFixture, WithInterstitialsSwitchedOffARequestSucceedsAtOnceAndShowsNothing) {
    StartManager();
    ads->SetShowInterstitialEnabled(false);
    Outcome o;
    StartInterstitial(o);
    ASSERT_EQ(o.calls, 1);
    // Switched off counts as success, so a caller that waits for true goes on as if the advert had
    // been shown.
    EXPECT_EQ(o.result, true);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(SoundPaused());
    // A full second, twice the load latency, would reveal a load or overlay started behind the
    // immediate answer.
    Step(60);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(MediationNetwork::GetCounters().interstitialLoads, 0);
}

TEST_F(AdsFixture, RequestsWhileAFullScreenAdvertRunsReportFalseAndTouchNothing) {
    StartManager();
    // Both kinds are made ready first, so the refusals below can be caused only by the advert
    // already running and not by an empty stock.
    ASSERT_TRUE(WaitRewardedAvailable());
    PreloadInterstitial();
    ASSERT_TRUE(WaitInterstitialReady());
    Outcome first;
    StartInterstitial(first);
    ASSERT_NE(Overlay(), nullptr);

    Outcome rewarded, interstitial;
    StartRewarded(rewarded);
    StartInterstitial(interstitial);
    // Both refusals arrive inside the calls, with no frame stepped. A refused flow must also skip
    // the usual clean-up, or it would resume the music and hide the icon under the running advert.
    EXPECT_EQ(rewarded.calls, 1);
    EXPECT_EQ(rewarded.result, false);
    EXPECT_EQ(interstitial.calls, 1);
    EXPECT_EQ(interstitial.result, false);
    EXPECT_TRUE(SoundPaused()) << "the running advert keeps its paused sound";
    EXPECT_TRUE(LoadingShown());
    // The counters prove that neither refused request reached the network: no rewarded show, and
    // just the first interstitial.
    EXPECT_EQ(MediationNetwork::GetCounters().rewardedShows, 0);
    EXPECT_EQ(MediationNetwork::GetCounters().interstitialShows, 1);
    EXPECT_EQ(first.calls, 0);
}

// ---------------------------------------------------------------- banner

TEST_F(AdsFixture, TheBannerIsLoadedOnceThenOnlyDisplayed) {
    StartManager();
    ads->ShowBannerAds();
    // The loading flag has to be set during the first call, since the banner itself appears only
    // after its 200 ms latency.
    ads->ShowBannerAds(); // same frame: still one load
    EXPECT_TRUE(ads->IsBannerLoading());
    EXPECT_EQ(MediationNetwork::GetCounters().bannerLoads, 1);
    ASSERT_TRUE(StepUntil([&] { return ads->HasBannerInstance(); }, 60));
    EXPECT_FALSE(ads->IsBannerLoading());
    ASSERT_NE(MediationNetwork::Banner(), nullptr);
    EXPECT_TRUE(MediationNetwork::Banner()->Visible());

    // Hiding keeps the loaded banner, so showing it again is a mere visibility change and the load
    // count stays at 1.
    ads->HideBannerAds();
    EXPECT_FALSE(MediationNetwork::Banner()->Visible());
    ads->ShowBannerAds();
    EXPECT_TRUE(MediationNetwork::Banner()->Visible());
    EXPECT_EQ(MediationNetwork::GetCounters().bannerLoads, 1);

    // Destroyed, the next request creates it again.
    ads->DestroyBannerAds();
    EXPECT_FALSE(ads->HasBannerInstance());
    // The manager's flag drops inside the destroy call; the network's banner is checked one frame
    // later.
    Step();
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);
    ads->ShowBannerAds();
    EXPECT_EQ(MediationNetwork::GetCounters().bannerLoads, 2);
}

TEST_F(AdsFixture, ABannerLoadThatFailsStillCountsAsCreated) {
    Script().fill = Fill::Never;
    StartManager();
    ads->ShowBannerAds();
    // HasBannerInstance() turns true on the failure report too, although the network has no
    // banner. It means that a load was answered, not that something can be displayed.
    ASSERT_TRUE(StepUntil([&] { return ads->HasBannerInstance(); }, 60));
    EXPECT_TRUE(HasLog("BannerLoadFailed: code=509"));
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);
    // Because of that flag this call takes the display path and asks for no second load, even with
    // nothing to display.
    ads->ShowBannerAds();
    EXPECT_EQ(MediationNetwork::GetCounters().bannerLoads, 1);
}

TEST_F(AdsFixture, ARegisteredBannerClickActionRunsOnTheClickReport) {
    StartManager();
    int clicks = 0;
    ads->RegisterBannerAdClickedCallback([&] { ++clicks; });
    ads->ShowBannerAds();
    // Waits for the banner object itself, as its strip button is dereferenced next.
    ASSERT_TRUE(StepUntil([] { return MediationNetwork::Banner() != nullptr; }, 60));
    MediationNetwork::Banner()->StripButton()->Press();
    EXPECT_EQ(clicks, 0) << "reports arrive in a later frame";
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(HasLog("TQAdsManager -> BannerClicked"));
}

// ---------------------------------------------------------------- keys, pause, timer

class BadAppKey : public AdsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadAppKey, DisablesAdvertsWithOneMessageAndTheKeyNeverLogged) {
    // Replaces SetUp's valid key before the manager starts and hands it to the network.
    TQUL::Config::Settings::Set("ad_app_key", GetParam());
    StartManager();
    EXPECT_FALSE(MediationNetwork::IsEnabled());
    ASSERT_EQ(LogsWith("ad_app_key").size(), 1u);
    // rfind with position 0 can match only at the start of the line, so this tests for the "error:
    // " prefix.
    EXPECT_EQ(LogsWith("ad_app_key")[0].rfind("error: ", 0), 0u);

    Outcome rewarded, interstitial;
    StartRewarded(rewarded);
    // Read without stepping: with adverts disabled the rewarded flow ends inside the call.
    EXPECT_EQ(rewarded.result, false);
    EXPECT_EQ(message->Root()->GetComponent<engine::Text>()->GetText(), "No Ads Available");
    StartInterstitial(interstitial);
    // Ten frames are far below the 15 s time-out, so a disabled network has to fail the load
    // promptly.
    ASSERT_TRUE(StepUntil([&] { return interstitial.calls > 0; }, 10));
    EXPECT_EQ(interstitial.result, false);
    ads->ShowBannerAds();
    Step(5);
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);

    // Counted again after three kinds of request, so repeated use must not repeat the message.
    EXPECT_EQ(LogsWith("ad_app_key").size(), 1u);
    const std::string key = GetParam();
    // An empty key has to be left out: find("") matches at position 0 of any line, and the check
    // would fail on every one.
    if (!key.empty())
        for (const auto& line : logs) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Ads, BadAppKey,
                         ::testing::Values("", "0a1b2c3d", "0a1b2c3d4e", "0A1B2C3D4", "0a1b2c3g4", " 0a1b2c3d"));

TEST_F(AdsFixture, AValidKeyNeverAppearsInAnyLogLine) {
    StartManager();
    ASSERT_TRUE(WaitRewardedAvailable());
    // Both switches are needed: autoWatch finishes the rewarded video, autoClose the interstitial.
    Script().autoWatch = Script().autoClose = true;
    Outcome r, i;
    StartRewarded(r);
    ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }, 400));
    StartInterstitial(i);
    ASSERT_TRUE(StepUntil([&] { return i.calls > 0; }, 400));
    ads->ShowBannerAds();
    Step(30);
    // Guards the loop below, which would pass without checking anything if the log were empty.
    ASSERT_GT(logs.size(), 10u);
    for (const auto& line : logs) EXPECT_EQ(line.find(adstest::kAppKey), std::string::npos) << line;
}

TEST_F(AdsFixture, PauseIsForwardedAndHoldsTheAdvertsCountdown) {
    StartManager();
    PreloadInterstitial();
    ASSERT_TRUE(WaitInterstitialReady());
    Outcome o;
    StartInterstitial(o);
    engine::World::SetPaused(true);
    EXPECT_TRUE(MediationNetwork::IsPaused());
    EXPECT_TRUE(HasLog("OnApplicationPause: paused"));
    // Five seconds would be more than twice the 2 s countdown if it ran on while paused.
    StepSeconds(5.0);
    EXPECT_FALSE(Overlay()->Finished());
    engine::World::SetPaused(false);
    EXPECT_FALSE(MediationNetwork::IsPaused());
    // Next to no countdown had elapsed before the pause, so nearly the full 2 s must still be
    // played. autoClose is left off, which keeps the overlay there to be asked.
    StepSeconds(2.1);
    EXPECT_TRUE(Overlay()->Finished());
}

TEST_F(AdsFixture, TheLoadTimerCountsRealTime) {
    StartManager();
    engine::Time::SetTimeScale(0.0f);
    // Taken as a baseline because the timer may already have counted the start-up frame.
    const float before = ads->LoadInterstitialElapsedTime();
    Step(60);
    // 60 steps of 1/60 s add one second although scaled time is frozen; the tolerance absorbs
    // float rounding.
    EXPECT_NEAR(ads->LoadInterstitialElapsedTime() - before, 1.0f, 1e-3f);
}

} // namespace
