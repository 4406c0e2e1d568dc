/*
 * Plays the retry and welcome back screens from button press to the end of the flow. Each table
 * row scripts the presses and what the video reports; the test builds the screen, initialises and
 * activates it, presses, and steps frames before reading results. End actions append to a vector
 * in most tests, so a missing or doubled report shows up as well as a wrong value. The welcome
 * back part also checks the coin total in memory and after a reload.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"
#include "game/data/User.h"
#include "game/ui/ScreensTestSupport.h"

namespace {

// RetryAndSkip is no button of its own: it presses both within one frame to test which one wins.
enum class Press { Retry, Video, Skip, RetryAndSkip };

struct PathCase {
    const char* name;
    bool withAdAction;
    std::vector<bool> adResults; // what each video reports, in order
    std::vector<Press> presses;
    std::optional<bool> expected; // none: the screen is still waiting
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Carries a parameter but also serves the TEST_F cases below, which have none and so must not call
// GetParam.
class RetryPaths : public screenstest::ScreensTest, public ::testing::WithParamInterface<PathCase> {
protected:
    void Click(const char* name) { Child(retry, name)->GetComponent<engine::Button>()->Press(); }
    UITemplate::UIRetry* retry = nullptr;
};

TEST_P(RetryPaths, ReportsTheChoice) {
    const PathCase& c = GetParam();
    retry = Build([&] { return content::BuildRetryScreen(*canvas); });
    retry->Initialize();
    size_t nextAd = 0;
    int adsPlayed = 0;
    if (c.withAdAction)
        retry->SetRewardAdAction([&](std::function<void(bool)> done) {
            ++adsPlayed;
            // Answers inside the press itself, with no delay. Once the scripted results run out,
            // further videos count as not finished.
            done(nextAd < c.adResults.size() ? c.adResults[nextAd++] : false);
        });
    std::vector<bool> ends;
    // The end action is installed after the flow has started and must still be called. The next
    // test installs it before Activate, so both orders are covered.
    retry->Activate();
    retry->SetFlowEndAction([&](bool r) { ends.push_back(r); });

    for (Press p : c.presses) {
        switch (p) {
            case Press::Retry: Click("RetryButton"); break;
            case Press::Video: Click("RetryAdButton"); break;
            case Press::Skip: Click("SkipButton"); break;
            case Press::RetryAndSkip:
                Click("RetryButton");
                Click("SkipButton");
                break;
        }
        // One frame per entry, so separate presses reach the screen in separate frames.
        Step();
    }
    Step();
    // Tests whether a result is expected at all, not its value: the Skip row holds false and still
    // takes this branch.
    if (c.expected) {
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], *c.expected);
        EXPECT_FALSE(retry->IsFlowRunning());
    } else {
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(retry->IsFlowRunning());
    }
    // Each video press must start exactly one video, also after an unfinished one, and none when
    // no action was installed.
    EXPECT_EQ(adsPlayed, c.withAdAction ? static_cast<int>(std::count(c.presses.begin(), c.presses.end(), Press::Video)) : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RetryPaths,
    ::testing::Values(PathCase{"Retry", true, {}, {Press::Retry}, true},
                      PathCase{"Skip", true, {}, {Press::Skip}, false},
                      PathCase{"VideoWatched", true, {true}, {Press::Video}, true},
                      PathCase{"VideoNotFinishedKeepsWaiting", true, {false}, {Press::Video}, std::nullopt},
                      PathCase{"VideoNotFinishedThenRetry", true, {false}, {Press::Video, Press::Retry}, true},
                      PathCase{"VideoNotFinishedThenSkip", true, {false}, {Press::Video, Press::Skip}, false},
                      PathCase{"SecondVideoWatched", true, {false, true}, {Press::Video, Press::Video}, true},
                      PathCase{"VideoWithoutActionDoesNothing", false, {}, {Press::Video}, std::nullopt},
                      PathCase{"RetryWinsOverSkipInOneFrame", true, {}, {Press::RetryAndSkip}, true}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// A press counts only while a flow runs, and a finished flow leaves nothing behind for the next.
TEST_F(RetryPaths, ButtonsBeforeAnyFlowDoNothingAndReopeningRunsAFreshFlow) {
    retry = Build([&] { return content::BuildRetryScreen(*canvas); });
    retry->Initialize();
    std::vector<bool> ends;
    retry->SetFlowEndAction([&](bool r) { ends.push_back(r); });
    // Activated by hand, so the button can be pressed although Activate has not started a flow.
    retry->GetGameObject()->SetActive(true);
    Click("RetryButton");
    Step();
    EXPECT_TRUE(ends.empty());

    retry->Activate();
    Click("SkipButton");
    Step();
    // A remembered skip would end this second flow in its first frame, so the check comes after a
    // Step and before the next press.
    retry->Activate();
    Step();
    EXPECT_TRUE(retry->IsFlowRunning()); // the old skip does not carry over
    Click("RetryButton");
    Step();
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

// The video and skip buttons are optional in a layout: Initialize and Activate must cope with
// their absence, and retry alone must still end the flow.
TEST_F(RetryPaths, ALayoutWithoutVideoAndSkipOffersRetryOnly) {
    retry = Build([&] { return content::BuildRetryScreen(*canvas, {.videoButton = false, .skipButton = false}); });
    EXPECT_NE(Child(retry, "RetryButton"), nullptr);
    EXPECT_EQ(Child(retry, "RetryAdButton"), nullptr);
    EXPECT_EQ(Child(retry, "SkipButton"), nullptr);
    retry->Initialize();
    std::optional<bool> end;
    retry->Activate();
    retry->SetFlowEndAction([&](bool r) { end = r; });
    Tap(Child(retry, "RetryButton"));
    Step();
    // Comparing the optional with true also fails when it is empty, that is, when no end was
    // reported.
    EXPECT_EQ(end, true);
}

// ---------------------------------------------------------------- welcome back

struct WelcomeCase {
    const char* name;
    std::vector<const char*> presses; // button names, all in one frame
    bool adCompletes;
    // The amount added to the 50 coins held at the start: the 100 offered, or 300 when the x3
    // boost applies.
    float coinGain;
    bool boosted;
};
void PrintTo(const WelcomeCase& c, std::ostream* os) { *os << c.name; }
class WelcomeBackFlow : public screenstest::ScreensTest, public ::testing::WithParamInterface<WelcomeCase> {};

// In the VideoWatched row 50 coins are held and 100 offered, so the boosted total is 50 + 3 * 100
// = 350.
TEST_P(WelcomeBackFlow, CreditsAndSavesTheChosenAmount) {
    const WelcomeCase& c = GetParam();
    User::Data::Coin = 50.0f;
    auto* screen = Build([&] { return content::BuildWelcomeBackScreen(*canvas); });
    screen->Initialize();
    EXPECT_EQ(Child(screen, "Multiplier")->GetComponentInChildren<engine::Text>(true)->GetText(), "x3");
    screen->SetRewardAdAction([&](std::function<void(bool)> done) { done(c.adCompletes); });
    std::vector<bool> ends;
    screen->SetFlowEndAction([&](bool b) { ends.push_back(b); });
    screen->Activate(100);
    // The presses share one frame. A completed video beats a skip pressed before it, while an
    // unfinished one leaves the skip to decide.
    for (const char* name : c.presses) Child(screen, name)->GetComponent<engine::Button>()->Press();
    Step(2);
    // Compares the whole vector, so a second report fails the test too.
    ASSERT_EQ(ends, std::vector<bool>{c.boosted});
    EXPECT_FLOAT_EQ(User::Data::Coin, 50.0f + c.coinGain);
    // Cleared first, so the value checked next can only come from the reload and not from what was
    // left in memory.
    User::Data::Coin = 0.0f;
    User::Data::StaticLoad("");
    EXPECT_FLOAT_EQ(User::Data::Coin, 50.0f + c.coinGain) << "not saved";
}

INSTANTIATE_TEST_SUITE_P(Table, WelcomeBackFlow,
                         ::testing::Values(WelcomeCase{"Skip", {"SkipButton"}, true, 100.0f, false},
                                           WelcomeCase{"VideoWatched", {"AdButton"}, true, 300.0f, true},
                                           WelcomeCase{"BoostWinsOverSkip", {"SkipButton", "AdButton"}, true, 300.0f, true},
                                           WelcomeCase{"UnfinishedVideoThenSkip", {"AdButton", "SkipButton"}, false, 100.0f, false}),
                         [](const ::testing::TestParamInfo<WelcomeCase>& info) { return std::string(info.param.name); });

} // namespace
