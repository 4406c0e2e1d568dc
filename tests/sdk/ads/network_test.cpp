/*
 * Plays the simulated advert network through its public calls, one frame at a time, and checks
 * which reports come back, in what order and when. The fixture sets short latencies and subscribes
 * a recorder to the network's events; a test then makes calls, steps frames and compares the
 * recorded strings. Reports arrive in a later frame than the call behind them, so a test has to
 * step before it looks, while state such as readiness and the current overlay changes within the
 * call. Network, subscribers and adverts belong to the world, so a world reset drops them and the
 * recorder has to be attached again.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/EngineSystems.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/MediationNetwork.h"
#include "support/EngineTest.h"

using sdk::ads::AdError;
using sdk::ads::AdOverlay;
using sdk::ads::AdUnit;
using sdk::ads::MediationNetwork;
using sdk::ads::Placement;
using Fill = sdk::ads::SimulationScript::Fill;

namespace {

// Includes rewarded video, which InitReady waits for.
const std::vector<AdUnit> kUnits{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner};

// Records every report as "Name[:detail]@frame" so tests can check order and timing.
class NetworkTest : public cstest::EngineTest {
protected:
    // The base class sets up first, because the subscriptions made by Prepare do not survive a
    // world reset.
    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }

    // Short fixed timings, and a recorder on every report.
    void Prepare() {
        sdk::ads::SimulationProfile p;
        // The tests count on 60 frames a second: 0.5 s of latency is 30 frames, the banner's 0.25
        // s is 15, an interstitial runs 120 frames and a rewarded video 180. Changing a value here
        // means revisiting the frame counts in the tests.
        p.interstitialLatency = 0.5f;
        p.rewardedLatency = 0.5f;
        p.bannerLatency = 0.25f;
        p.interstitialSeconds = 2.0f;
        p.rewardedSeconds = 3.0f;
        p.rewardedRetrySeconds = 1.0f;
        MediationNetwork::SetProfile(p);
        auto& ev = MediationNetwork::Events();
        // Keeps only the pointer to the name, so it must be given string literals, which outlive
        // every subscription.
        auto rec = [this](const char* name) { return [this, name] { Note(name); }; };
        ev.RewardedVideoAvailabilityChanged.Add([this](bool a) { Note(a ? "Availability:true" : "Availability:false"); });
        ev.RewardedVideoOpened.Add(rec("RewardedOpened"));
        ev.RewardedVideoStarted.Add(rec("RewardedStarted"));
        ev.RewardedVideoRewarded.Add([this](const Placement& p) { Note("Rewarded:" + p.name); });
        ev.RewardedVideoEnded.Add(rec("RewardedEnded"));
        ev.RewardedVideoClosed.Add(rec("RewardedClosed"));
        // Failures are recorded by code alone. In these tests 501 means not initialised, 502 a bad
        // key, 509 no fill, 520 nothing ready to show and 521 a show made to fail by the script.
        ev.RewardedVideoShowFailed.Add([this](const AdError& e) { Note("RewardedShowFailed:" + std::to_string(e.code)); });
        ev.RewardedVideoClicked.Add([this](const Placement&) { Note("RewardedClicked"); });
        ev.RewardedInstanceLoaded.Add([this](const std::string& id) { Note("InstanceLoaded:" + id); });
        ev.RewardedInstanceLoadFailed.Add([this](const std::string& id, const AdError&) { Note("InstanceLoadFailed:" + id); });
        ev.RewardedInstanceOpened.Add([this](const std::string& id) { Note("InstanceOpened:" + id); });
        ev.RewardedInstanceRewarded.Add([this](const std::string& id) { Note("InstanceRewarded:" + id); });
        ev.RewardedInstanceClosed.Add([this](const std::string& id) { Note("InstanceClosed:" + id); });
        ev.InterstitialReady.Add(rec("InterstitialReady"));
        ev.InterstitialLoadFailed.Add([this](const AdError& e) { Note("InterstitialLoadFailed:" + std::to_string(e.code)); });
        ev.InterstitialOpened.Add(rec("InterstitialOpened"));
        ev.InterstitialShowSucceeded.Add(rec("InterstitialShowSucceeded"));
        ev.InterstitialShowFailed.Add([this](const AdError& e) { Note("InterstitialShowFailed:" + std::to_string(e.code)); });
        ev.InterstitialClicked.Add(rec("InterstitialClicked"));
        ev.InterstitialClosed.Add(rec("InterstitialClosed"));
        ev.BannerLoaded.Add(rec("BannerLoaded"));
        ev.BannerLoadFailed.Add([this](const AdError& e) { Note("BannerLoadFailed:" + std::to_string(e.code)); });
        ev.BannerClicked.Add(rec("BannerClicked"));
    }

    void Note(const std::string& what) {
        // The two vectors pair up by index, so frames[i] dates reports[i] as long as neither is
        // cleared without the other.
        reports.push_back(what);
        frames.push_back(frame);
    }
    // The counter goes up before the step, so a report from the first step is dated 1. A date of 0
    // would mean it came inside a call, before any frame ran.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Step();
        }
    }
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more at the end, so one met in the very last frame still counts. The default limit of 600
    // frames is ten seconds.
    bool FrameUntil(const std::function<bool()>& pred, int max = 600) {
        for (int i = 0; i < max && !pred(); ++i) Frame();
        return pred();
    }
    // Looks through the whole history, including reports from before the step under test. Use
    // Since() with a mark where an earlier one could match.
    bool Reported(const std::string& what) const {
        return std::find(reports.begin(), reports.end(), what) != reports.end();
    }
    // The reports from index `from` on.
    std::vector<std::string> Since(size_t from) const { return {reports.begin() + static_cast<long>(from), reports.end()}; }

    // After Init the network fetches a rewarded video without being asked, and this waits for it.
    // Its Availability:true has been recorded by then, so a mark taken afterwards leaves it out.
    void InitReady() {
        MediationNetwork::Init("0a1b2c3d4", kUnits);
        ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsRewardedVideoAvailable(); }));
    }

    std::vector<std::string> reports;
    std::vector<int> frames;
    int frame = 0;
};

TEST_F(NetworkTest, ReportsArriveInALaterFrameNeverInsideTheCall) {
    MediationNetwork::Init("0a1b2c3d4", kUnits);
    // Takes chance out of the load, so only its timing is tested.
    MediationNetwork::Script().fill = Fill::Always;
    MediationNetwork::LoadInterstitial();
    MediationNetwork::ShowInterstitial(); // nothing ready yet
    EXPECT_TRUE(reports.empty());
    Frame();
    // The show fails while the load is still running, and that failure does not cancel the load:
    // the ready report still comes below.
    ASSERT_EQ(reports, (std::vector<std::string>{"InterstitialShowFailed:520"}));
    EXPECT_EQ(frames[0], 1);

    // Latency 0.5 s: the ready report comes about 30 frames later, not before.
    ASSERT_TRUE(FrameUntil([&] { return Reported("InterstitialReady"); }));
    const int readyFrame = frames.back();
    // 0.5 s at 60 frames a second is 30. The three extra frames allow for queueing and for
    // rounding in the summed frame times.
    EXPECT_GE(readyFrame, 30);
    EXPECT_LE(readyFrame, 33);
    EXPECT_TRUE(MediationNetwork::IsInterstitialReady());
}

TEST_F(NetworkTest, AnInterstitialShowReportsOpenedSucceededThenClosedAndIsUsedUp) {
    InitReady();
    MediationNetwork::LoadInterstitial();
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsInterstitialReady(); }));
    // The number of reports so far; Since(mark) then gives just what the show causes.
    const size_t mark = reports.size();
    MediationNetwork::ShowInterstitial("StageEnd");
    // No frame has run since the show: readiness and the overlay change at once, and only the
    // reports wait for the next frame.
    EXPECT_FALSE(MediationNetwork::IsInterstitialReady());
    EXPECT_FALSE(MediationNetwork::IsRewardedVideoAvailable()) << "nothing else shows over an advert";
    AdOverlay* overlay = MediationNetwork::CurrentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetCanvas()->SortingOrder(), AdOverlay::SortingOrder);
    // The full 2 s from the profile, as no time has been counted yet.
    EXPECT_EQ(overlay->CountdownLabel()->GetText(), "Ad ends in 2 s");
    Frame();
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"InterstitialOpened", "InterstitialShowSucceeded"}));

    overlay->CreativeButton()->Press();
    Frame();
    EXPECT_TRUE(Reported("InterstitialClicked"));
    // An interstitial cannot be closed before its countdown ends, whereas a rewarded video can, as
    // the next test does.
    EXPECT_FALSE(overlay->CloseButton()->IsInteractable());
    // With the two single frames above this makes 122, just past the 120 that 2 s need.
    Frame(120);
    EXPECT_TRUE(overlay->Finished());
    EXPECT_TRUE(overlay->CloseButton()->IsInteractable());
    EXPECT_EQ(overlay->CountdownLabel()->GetText(), "Tap \xC3\x97 to close");
    EXPECT_FALSE(Reported("InterstitialClosed")) << "an interstitial waits for its ×";
    overlay->CloseButton()->Press();
    // The network lets go of the overlay inside the press, so the local pointer should not be used
    // from here on.
    EXPECT_EQ(MediationNetwork::CurrentOverlay(), nullptr);
    Frame();
    EXPECT_EQ(reports.back(), "InterstitialClosed");
    // One load pays for one show. The second show finds nothing ready and fails with 520.
    MediationNetwork::ShowInterstitial();
    Frame();
    EXPECT_EQ(reports.back(), "InterstitialShowFailed:520");
}

TEST_F(NetworkTest, ARewardedVideoClosedEarlyEarnsNothingAndIsFetchedAgain) {
    InitReady();
    const size_t mark = reports.size();
    MediationNetwork::ShowRewardedVideo();
    Frame();
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"RewardedOpened", "RewardedStarted", "Availability:false"}));
    // 61 frames in all, about 1 s of the 3 s, so the reward is still far off when the video is
    // closed.
    Frame(60);
    MediationNetwork::CurrentOverlay()->CloseButton()->Press();
    Frame();
    EXPECT_EQ(reports.back(), "RewardedClosed");
    EXPECT_FALSE(Reported("Rewarded:DefaultRewardedVideo"));
    EXPECT_FALSE(Reported("RewardedEnded"));
    // The network fetches the next video on its own.
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsRewardedVideoAvailable(); }, 60));
    EXPECT_EQ(reports.back(), "Availability:true");
}

TEST_F(NetworkTest, ARewardedVideoWatchedToTheEndRewardsThenEndsThenCloses) {
    InitReady();
    // The script watches to the end and closes the advert itself, which is why no button is
    // pressed here.
    MediationNetwork::Script().autoWatch = true;
    const size_t mark = reports.size();
    MediationNetwork::ShowRewardedVideo("Retry");
    // The video needs about 180 frames, so 400 leaves ample room.
    ASSERT_TRUE(FrameUntil([&] { return Reported("RewardedClosed"); }, 400));
    // The placement name given to the show comes back in the reward report. Without one it is
    // DefaultRewardedVideo, as other tests show.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"RewardedOpened", "RewardedStarted", "Availability:false",
                                                     "Rewarded:Retry", "RewardedEnded", "RewardedClosed"}));
    EXPECT_EQ(MediationNetwork::GetRewardedPlacement("Retry").rewardName, "Coins");
}

TEST_F(NetworkTest, OneInstanceAtATimeRewardedVideos) {
    MediationNetwork::Init("0a1b2c3d4", kUnits);
    MediationNetwork::Script().autoWatch = true;
    // Shown before it is loaded. The list checked below has a single opening, after the load, so
    // this call opens nothing.
    MediationNetwork::ShowRewardedInstance("7");
    MediationNetwork::LoadRewardedInstance("7");
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsRewardedInstanceReady("7"); }));
    MediationNetwork::ShowRewardedInstance("7");
    ASSERT_TRUE(FrameUntil([&] { return Reported("InstanceClosed:7"); }, 400));
    std::vector<std::string> instance;
    // Keeps only names starting with Instance, leaving out reports such as the availability
    // changes of the ordinary rewarded video.
    for (const auto& r : reports)
        if (r.rfind("Instance", 0) == 0) instance.push_back(r);
    EXPECT_EQ(instance, (std::vector<std::string>{"InstanceLoaded:7", "InstanceOpened:7", "InstanceRewarded:7",
                                                  "InstanceClosed:7"}));
    // A watched instance is used up and must be loaded again.
    EXPECT_FALSE(MediationNetwork::IsRewardedInstanceReady("7"));
}

// One way for a load to be answered. A null report means that no answer may come at all.
struct FillCase {
    const char* name;
    Fill fill;
    double rate;
    const char* report;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failure would print the parameter's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class NetworkFill : public NetworkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(NetworkFill, LoadsAnswerAsTheFillSays) {
    // Changes a copy and sets it back, which keeps the short latencies from Prepare.
    auto profile = MediationNetwork::Profile();
    profile.fillRate = GetParam().rate;
    MediationNetwork::SetProfile(profile);
    MediationNetwork::Script().fill = GetParam().fill;
    MediationNetwork::Init("0a1b2c3d4", kUnits);
    MediationNetwork::LoadInterstitial();
    // Two seconds, four times the latency, so silence means there is no answer and not a late one.
    Frame(120);
    std::vector<std::string> answers;
    // The rewarded video fetched after Init is reported as well and has to be filtered out.
    for (const auto& r : reports)
        if (r.rfind("Interstitial", 0) == 0) answers.push_back(r);
    if (GetParam().report)
        EXPECT_EQ(answers, (std::vector<std::string>{GetParam().report}));
    else
        EXPECT_TRUE(answers.empty());
}

// The rate counts only with Fill::Rate: Always fills even at 0.0 and Never fails even at 1.0. The
// names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ads, NetworkFill,
                         ::testing::Values(FillCase{"FullRate", Fill::Rate, 1.0, "InterstitialReady"},
                                           FillCase{"ZeroRate", Fill::Rate, 0.0, "InterstitialLoadFailed:509"},
                                           FillCase{"AlwaysBeatsZeroRate", Fill::Always, 0.0, "InterstitialReady"},
                                           FillCase{"NeverBeatsFullRate", Fill::Never, 1.0, "InterstitialLoadFailed:509"},
                                           FillCase{"NoAnswer", Fill::NoAnswer, 1.0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, APartialFillRateIsDrawnFromTheSeededGenerator) {
    // Plays 16 loads from a clean world and returns one letter for each, R for ready and F for
    // failed. Seeding inside the lambda starts both runs from the same generator state.
    auto run = [this] {
        engine::World::Reset();
        engine::Random::InitState(99);
        reports.clear();
        Prepare(); // the reset dropped the network and its subscribers
        auto profile = MediationNetwork::Profile();
        profile.fillRate = 0.5;
        MediationNetwork::SetProfile(profile);
        // Only interstitials are enabled: the wait below ends at any new report, and an
        // availability report from a rewarded video would be taken for the answer.
        MediationNetwork::Init("0a1b2c3d4", {AdUnit::Interstitial});
        std::string outcome;
        for (int i = 0; i < 16; ++i) {
            const size_t before = reports.size();
            MediationNetwork::LoadInterstitial();
            FrameUntil([&] { return reports.size() > before; }, 60);
            outcome += reports.back() == "InterstitialReady" ? 'R' : 'F';
            // A filled advert is shown and dismissed so that the next load starts with none ready.
            // The two frames let its opened and closed reports arrive now; left pending, they
            // would pass for the next load's answer.
            if (MediationNetwork::IsInterstitialReady()) {
                MediationNetwork::ShowInterstitial();
                MediationNetwork::CurrentOverlay()->Dismiss(); // skip the advert itself
                Frame(2);
            }
        }
        return outcome;
    };
    const std::string first = run();
    // Both letters must occur, or the rate of 0.5 would look no different from 0 or 1. With the
    // seed fixed, the outcome does not vary from one test run to the next.
    EXPECT_NE(first.find('R'), std::string::npos) << first;
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_EQ(run(), first) << "the same seed gives the same fills";
}

class BadKey : public NetworkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadKey, NothingIsOfferedAndOneMessageNamesTheSetting) {
    MediationNetwork::Init(GetParam(), kUnits);
    // A bad key still counts as initialised. What it turns off is IsEnabled(), so the two must not
    // be confused.
    EXPECT_TRUE(MediationNetwork::IsInitialized());
    EXPECT_FALSE(MediationNetwork::IsEnabled());
    MediationNetwork::LoadInterstitial();
    MediationNetwork::LoadBanner(sdk::ads::BannerSize::Smart, sdk::ads::BannerPosition::Bottom);
    MediationNetwork::ShowRewardedVideo();
    Frame(120);
    // Init's own report comes first, then one failure for each call in the order of the calls. The
    // list is still complete after two seconds, so nothing is retried or reported late.
    EXPECT_EQ(reports, (std::vector<std::string>{"Availability:false", "InterstitialLoadFailed:502", "BannerLoadFailed:502",
                                                 "RewardedShowFailed:502"}));
    EXPECT_FALSE(MediationNetwork::IsRewardedVideoAvailable());
    int mentions = 0;
    // Each comparison adds 0 or 1, so this counts the log lines that name the setting.
    for (const auto& l : logs) mentions += l.find("\"ad_app_key\"") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    // A second Init is ignored: no second message, still disabled.
    MediationNetwork::Init("0a1b2c3d4", kUnits);
    EXPECT_FALSE(MediationNetwork::IsEnabled());
    EXPECT_EQ(logs.size(), 1u);
}

// Among these are a key of ten characters, one in upper case and one with letters beyond f.
INSTANTIATE_TEST_SUITE_P(Ads, BadKey, ::testing::Values("", "abcdefabc0", "ABCDEF123", "xyz123abc"));

// Needs no fixture, since the check works without Init. The rejected keys are one character short,
// one too long, one with a capital and one with a letter just past f.
TEST(NetworkKey, FormatIsNineLowerCaseHexCharacters) {
    EXPECT_TRUE(MediationNetwork::IsValidAppKey("0123456ab"));
    EXPECT_TRUE(MediationNetwork::IsValidAppKey("fffffffff"));
    EXPECT_FALSE(MediationNetwork::IsValidAppKey("0123456a"));
    EXPECT_FALSE(MediationNetwork::IsValidAppKey("0123456abc"));
    EXPECT_FALSE(MediationNetwork::IsValidAppKey("0123456aB"));
    EXPECT_FALSE(MediationNetwork::IsValidAppKey("0123456ag"));
}

TEST_F(NetworkTest, CallsBeforeInitFail) {
    MediationNetwork::LoadInterstitial();
    MediationNetwork::ShowRewardedVideo();
    Frame();
    // 501 tells a missing Init apart from a refused key, which gives 502.
    EXPECT_EQ(reports, (std::vector<std::string>{"InterstitialLoadFailed:501", "RewardedShowFailed:501"}));
}

TEST_F(NetworkTest, AShowFailureIsReportedAfterTheCall) {
    InitReady();
    MediationNetwork::LoadInterstitial();
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsInterstitialReady(); }));
    // Set only once both adverts are ready, so it is the shows that fail and not the loads.
    MediationNetwork::Script().failShows = true;
    const size_t mark = reports.size();
    MediationNetwork::ShowInterstitial();
    MediationNetwork::ShowRewardedVideo();
    EXPECT_EQ(MediationNetwork::CurrentOverlay(), nullptr);
    EXPECT_EQ(reports.size(), mark);
    Frame();
    // 521 and not 520: the adverts were there, but showing them failed. The order is that of the
    // calls.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"InterstitialShowFailed:521", "RewardedShowFailed:521"}));
}

TEST_F(NetworkTest, APausedApplicationHoldsTheCountdown) {
    InitReady();
    MediationNetwork::ShowRewardedVideo();
    Frame(65); // 1.08 s of the 3 s watched
    MediationNetwork::OnApplicationPause(true);
    // Ten seconds, more than three times the whole video, so a countdown that ran on during the
    // pause would have finished.
    Frame(600);
    EXPECT_FALSE(MediationNetwork::CurrentOverlay()->Finished());
    // 65 frames leave about 1.92 s, which the label rounds up to 2.
    EXPECT_EQ(MediationNetwork::CurrentOverlay()->CountdownLabel()->GetText(), "Reward in 2 s");
    MediationNetwork::OnApplicationPause(false);
    // 190 counted frames in all, about 3.17 s, just past the 3 s needed.
    Frame(125);
    EXPECT_TRUE(MediationNetwork::CurrentOverlay()->Finished());
    // The reward is given when the countdown ends; nobody has closed the video yet.
    EXPECT_TRUE(Reported("Rewarded:DefaultRewardedVideo"));
}

// However long a profile asks an advert to run, it runs at most a minute: a countdown of 1e9 s
// would never move (a frame is below a float's step there) and NaN would never end.
struct Duration {
    float seconds;
    const char* label; // the read-out as the advert opens
};

void PrintTo(const Duration& d, std::ostream* os) { *os << d.seconds << " s"; }

class AdvertDuration : public NetworkTest, public ::testing::WithParamInterface<Duration> {};

TEST_P(AdvertDuration, IsBoundedSoTheAdvertAlwaysBecomesClosable) {
    sdk::ads::SimulationProfile p = MediationNetwork::Profile();
    p.interstitialSeconds = GetParam().seconds;
    p.rewardedSeconds = GetParam().seconds;
    // Set before anything is loaded or shown, so the advert below opens with these lengths.
    MediationNetwork::SetProfile(p);
    InitReady();
    MediationNetwork::Script().fill = Fill::Always;
    MediationNetwork::LoadInterstitial();
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsInterstitialReady(); }));
    MediationNetwork::ShowInterstitial();
    AdOverlay* overlay = MediationNetwork::CurrentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->CountdownLabel()->GetText(), GetParam().label);
    // A minute of frames, and one more.
    const int cap = static_cast<int>(sdk::ads::SimulationProfile::LongestSeconds * 60.0f) + 1;
    // 60 s times 60 frames plus one is 3601 frames, enough for the longest advert allowed.
    ASSERT_TRUE(FrameUntil([&] { return overlay->Finished(); }, cap));
    overlay->CloseButton()->Press();
    Frame();
    EXPECT_EQ(reports.back(), "InterstitialClosed");
}

// The first four ask for more than a minute and are held at 60. NaN and a negative length become
// 0. 2.5 s is within bounds, and only its read-out is rounded up, to 3.
INSTANTIATE_TEST_SUITE_P(Seconds, AdvertDuration,
                         ::testing::Values(Duration{1e9f, "Ad ends in 60 s"}, Duration{86400.0f, "Ad ends in 60 s"},
                                           Duration{2147483647.0f, "Ad ends in 60 s"},
                                           Duration{std::numeric_limits<float>::infinity(), "Ad ends in 60 s"},
                                           Duration{std::numeric_limits<float>::quiet_NaN(), "Ad ends in 0 s"},
                                           Duration{-3.0f, "Ad ends in 0 s"}, Duration{2.5f, "Ad ends in 3 s"}));

// The read-out rounds up and saturates: no duration can wrap it into a negative count.
TEST_F(NetworkTest, TheCountdownReadOutSaturatesInsteadOfWrapping) {
    // 2147483647 is the largest 32-bit signed integer. Values of 2^31 and above read as that, the
    // float just below it is shown exactly, 0.2 rounds up to 1 and NaN reads as 0.
    const struct {
        float seconds;
        const char* label;
    } cases[] = {
        {3e9f, "Ad ends in 2147483647 s"},
        {2147483648.0f, "Ad ends in 2147483647 s"},
        {std::numeric_limits<float>::infinity(), "Ad ends in 2147483647 s"},
        {2147483520.0f, "Ad ends in 2147483520 s"}, // the largest float below 2^31
        {0.2f, "Ad ends in 1 s"},
        {std::numeric_limits<float>::quiet_NaN(), "Ad ends in 0 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Built directly and not through the network, then given its time by SetRemaining, so the
        // read-out gets values that the one-minute limit would have cut down.
        AdOverlay* overlay = AdOverlay::Create(AdOverlay::Kind::Interstitial, sdk::ads::AdCreative::Pick(), 1.0f);
        overlay->SetRemaining(c.seconds);
        EXPECT_EQ(overlay->CountdownLabel()->GetText(), c.label);
        overlay->Dismiss();
        Step();
    }
}

TEST_F(NetworkTest, TheCloseButtonAnswersARealTouchAndTheBackdropSwallowsTheRest) {
    // Other tests call Press() on a button. Here the touches have to find their own way to it, so
    // the engine's systems are installed first.
    engine::InstallEngineSystems();
    InitReady();
    MediationNetwork::ShowRewardedVideo();
    Frame();
    AdOverlay* overlay = MediationNetwork::CurrentOverlay();
    glm::vec3 c[4];
    static_cast<engine::RectTransform*>(overlay->CloseButton()->GetTransform())->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the button.
    const glm::vec2 centre = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    EXPECT_LT(centre.x, engine::Screen::Width() * 0.2f) << "× sits top left";
    // Screen y grows upwards, so the top tenth is above 0.9 of the height.
    EXPECT_GT(centre.y, engine::Screen::Height() * 0.9f);

    // A touch away from any button lands on the backdrop and does nothing.
    TouchDown(0, {60.0f, 600.0f});
    Frame();
    TouchUp(0, {60.0f, 600.0f});
    Frame();
    EXPECT_EQ(MediationNetwork::CurrentOverlay(), overlay);

    // Finger down and finger up are a frame apart and at the same spot, which makes a tap.
    TouchDown(0, centre);
    Frame();
    TouchUp(0, centre);
    // One frame handles the release, and the next brings the report it caused.
    Frame(2);
    EXPECT_EQ(MediationNetwork::CurrentOverlay(), nullptr);
    EXPECT_TRUE(Reported("RewardedClosed"));
    // For a moment after the closing tap, touches there still land on the advert's backdrop,
    // which draws nothing; then it goes.
    auto* guard = engine::World::FindObjectOfType<AdOverlay>();
    // The network already counts the advert as gone, so the object that lingers has to be looked
    // up in the world.
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->Guarding());
    EXPECT_FALSE(engine::EventSystem::RaycastAll(centre).empty());
    engine::DrawList guardList;
    guard->GetCanvas()->BuildDrawList(guardList);
    // Every vertex must be fully transparent. An empty draw list would pass as well.
    for (const auto& cmd : guardList.cmds)
        for (const auto& v : cmd.vertices) EXPECT_EQ(v.color.a, 0.0f) << "the guard shows on screen";
    // The guard has to go within a second, after which the same point hits nothing.
    ASSERT_TRUE(FrameUntil([] { return engine::World::FindObjectOfType<AdOverlay>() == nullptr; }, 60));
    EXPECT_TRUE(engine::EventSystem::RaycastAll(centre).empty());

    // And the overlay really drew something while it was up (checked on a fresh one).
    ASSERT_TRUE(FrameUntil([] { return MediationNetwork::IsRewardedVideoAvailable(); }));
    MediationNetwork::ShowRewardedVideo();
    engine::DrawList list;
    MediationNetwork::CurrentOverlay()->GetCanvas()->BuildDrawList(list);
    EXPECT_FALSE(list.cmds.empty());
}

TEST_F(NetworkTest, TheBannerIsAStripAtTheBottomThatCanHideAndGo) {
    InitReady();
    MediationNetwork::LoadBanner(sdk::ads::BannerSize::Smart, sdk::ads::BannerPosition::Bottom);
    // Loading only starts the request. There is no view until the 0.25 s latency has passed.
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);
    ASSERT_TRUE(FrameUntil([&] { return Reported("BannerLoaded"); }, 60));
    sdk::ads::BannerView* banner = MediationNetwork::Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Visible());
    glm::vec3 c[4];
    banner->Strip()->GetWorldCorners(c);
    // Corner 0 is bottom left and corner 2 top right: the strip starts at the screen's origin and
    // spans its full width, within half a pixel.
    EXPECT_NEAR(c[0].y, 0.0f, 0.5f);
    EXPECT_NEAR(c[0].x, 0.0f, 0.5f);
    EXPECT_NEAR(c[2].x, static_cast<float>(engine::Screen::Width()), 0.5f);
    EXPECT_GT(c[2].y, 50.0f);
    EXPECT_LT(c[2].y, engine::Screen::Height() * 0.12f);

    banner->StripButton()->Press();
    Frame();
    EXPECT_EQ(reports.back(), "BannerClicked");
    // Hiding keeps the view and showing brings the same one back, so the pointer stays good
    // through both. After DestroyBanner it must not be used.
    MediationNetwork::HideBanner();
    EXPECT_FALSE(banner->Visible());
    MediationNetwork::DisplayBanner();
    EXPECT_TRUE(banner->Visible());
    MediationNetwork::DestroyBanner();
    Frame();
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);
}

TEST_F(NetworkTest, ADestroyWhileTheBannerLoadsCancelsIt) {
    InitReady();
    MediationNetwork::LoadBanner(sdk::ads::BannerSize::Banner, sdk::ads::BannerPosition::Top);
    // 5 of the roughly 15 frames the load takes, so it is still under way when it is destroyed.
    Frame(5);
    MediationNetwork::DestroyBanner();
    // Well past the moment the banner would have loaded.
    Frame(60);
    EXPECT_FALSE(Reported("BannerLoaded"));
    EXPECT_EQ(MediationNetwork::Banner(), nullptr);
}

TEST_F(NetworkTest, AWorldResetDropsReportsInFlight) {
    InitReady();
    // Leaves two kinds of work unfinished at the reset: a load still running and an advert just
    // opened whose reports have not arrived.
    MediationNetwork::LoadInterstitial();
    MediationNetwork::ShowRewardedVideo();
    engine::World::Reset();
    // Removes what InitReady recorded, so anything found below came after the reset.
    reports.clear();
    Frame(60);
    EXPECT_TRUE(reports.empty());
    // The recorder went with the reset too, so silence alone proves little. These two checks show
    // that the network's own state is gone.
    EXPECT_FALSE(MediationNetwork::IsInitialized());
    EXPECT_EQ(MediationNetwork::CurrentOverlay(), nullptr);
}

} // namespace
