/*
 * Covers the reward screen, its ratio roulette and the table of coins per rank. The fixture plays
 * the wallet: the screen reads the held coins through one callback and pays through another, and
 * the end action records whether the result was boosted. A flow test activates the screen, steps
 * past the delay of the collect button, presses it and steps once more before looking at the
 * recorded values. The roulette is driven directly, and the coin table is read from JSON text and
 * then from the shipped assets.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/reward/RatioRoulette.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/reward/UIRewardParameters.h"
#include "game/ui/ScreensTestSupport.h"
#include "support/EngineTest.h"
#include "support/ResetHooks.h"

namespace {

using UITemplate::UIReward;
// The position is the rank, from 0 for D to 4 for S. ShownPicture returns this index and it is
// compared with Rank(), so the order must not change.
const char* const kPictures[] = {"ResultD", "ResultC", "ResultB", "ResultA", "ResultS"};

class RewardTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        reward = Build([&] { return content::BuildRewardScreen(*canvas); });
        reward->Initialize();
        // Reads the member at each call, so coins credited by the next action show up in the held
        // amount: 1250 + 200 reads 1450.
        reward->SetReadHoldCoinFunc([this] { return held; });
        reward->SetCoinControlAction([this](int coins) {
            credited.push_back(coins);
            held += coins;
        });
        reward->SetFlowEndAction([this](bool boosted) { ends.push_back(boosted); });
    }
    // The flow leaves the roulette out, so it is built hidden; these tests show it by hand.
    engine::GameObject* ShowRoulette() {
        // The screen object must be active as well, since Activate is not called and a child of an
        // inactive parent stays inactive.
        reward->GetGameObject()->SetActive(true);
        engine::GameObject* go = Child(reward, "Roulette");
        go->SetActive(true);
        return go;
    }
    // Finds the button even while it is hidden, which lets a test press it before it appears.
    engine::Button* Collect() const { return Child(reward, "GetCoinButton")->GetComponent<engine::Button>(); }
    bool CollectShown() const { return Child(reward, "GetCoinButton")->ActiveSelf(); }
    std::string HeldText() const { return Child(reward, "Held")->GetComponentInChildren<UITemplate::Scripts::General::CoinView>(true)->LastText(); }
    // Returns -1 when no picture is active. A second active one is recorded as a failure and the
    // higher index is returned.
    int ShownPicture() const {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (Child(reward, kPictures[i])->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "more than one result picture shown";
                shown = i;
            }
        return shown;
    }

    UIReward* reward = nullptr;
    int held = 1250;
    std::vector<int> credited;
    std::vector<bool> ends;
};

// The fill is the share of right answers kept within 0 to 1: 12 of 10 gives 1, and 0 of 0 gives 0.
struct PictureCase {
    const char* name;
    int correct;
    int max;
    int picture;
    float fill;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class RewardPicture : public RewardTest, public ::testing::WithParamInterface<PictureCase> {};

// In the table 3 of 10 gives index 1, 7 of 10 gives 2 and 9 of 10 gives 3, while 4 takes a full
// paper. The same index must come from Rank(), so that stamp and payment agree.
TEST_P(RewardPicture, ShowsOnePictureByShareOfRightAnswers) {
    const PictureCase& c = GetParam();
    reward->Activate(200, c.correct, c.max);
    EXPECT_EQ(ShownPicture(), c.picture);
    EXPECT_FLOAT_EQ(Child(reward, "Fill")->GetComponent<engine::Image>()->FillAmount(), c.fill);
    // The coins are paid at the rank the stamp shows.
    EXPECT_EQ(UITemplate::Scripts::Reward::UIRewardParameters::Rank(c.correct, c.max), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardPicture,
                         ::testing::Values(PictureCase{"AllRight", 10, 10, 4, 1.0f},
                                           PictureCase{"ThreeOfTen", 3, 10, 1, 0.3f},
                                           PictureCase{"NoneRight", 0, 10, 0, 0.0f},
                                           PictureCase{"SevenOfTen", 7, 10, 2, 0.7f},
                                           PictureCase{"NineOfTen", 9, 10, 3, 0.9f},
                                           PictureCase{"TwoOfThree", 2, 3, 2, 2.0f / 3.0f},
                                           // Degenerate papers stay in range instead of dividing by zero.
                                           PictureCase{"NoQuestions", 0, 0, 0, 0.0f},
                                           PictureCase{"MoreRightThanQuestions", 12, 10, 4, 1.0f}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// The layout has ten fixed slots. How many stay active follows the number of questions, 4, and not
// the number of right answers, 2.
TEST_F(RewardTest, ShowsOneSlotPerQuestionAndHidesTheRest) {
    reward->Activate(200, 2, 4);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Child(reward, "Slot" + std::to_string(i))->ActiveSelf(), i < 4) << "slot " << i;
}

TEST_F(RewardTest, CollectAppearsOnlyAfterTheDelayAndEndsTheFlowOnce) {
    // Pins the delay that the times below rely on: 1.9 s falls just short of it and 2.1 s just
    // past it. A changed parameter then fails here and not in a puzzling later check.
    ASSERT_FLOAT_EQ(reward->Parameters().RouletteCancelButtonDelayTime(), 2.0f);
    reward->Activate(200, 7, 10);
    EXPECT_EQ(HeldText(), "1.25K");
    EXPECT_FALSE(CollectShown());
    StepSeconds(1.9);
    EXPECT_FALSE(CollectShown());
    Collect()->Press(); // hidden: cannot be pressed
    Step();
    EXPECT_TRUE(ends.empty());

    StepSeconds(0.2);
    ASSERT_TRUE(CollectShown());
    Collect()->Press();
    Step();
    // The result is false because the plain collect button pays the amount without a boost.
    ASSERT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(credited, std::vector<int>{200});
    EXPECT_EQ(HeldText(), "1.45K");
    EXPECT_FALSE(reward->IsFlowRunning());

    // Its listeners are gone with the flow.
    Collect()->Press();
    // The frame gives a listener that was still attached the chance to report a second time.
    Step();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(credited.size(), 1u);
}

// The end and coin actions may be null; the flow must still finish. The function that reads the
// held coins stays set from SetUp.
TEST_F(RewardTest, FlowEndsQuietlyWithoutActions) {
    reward->SetFlowEndAction(nullptr);
    reward->SetCoinControlAction(nullptr);
    reward->Activate(200, 1, 2);
    StepSeconds(2.1);
    Collect()->Press();
    Step();
    EXPECT_FALSE(reward->IsFlowRunning());
}

TEST_F(RewardTest, ReopeningStartsOneFreshFlow) {
    reward->Activate(200, 1, 2);
    StepSeconds(0.5);
    reward->Activate(300, 2, 2);
    StepSeconds(2.1);
    Collect()->Press();
    Step();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(credited, std::vector<int>{300});
}

// ---------------------------------------------------------------- roulette

using UITemplate::Scripts::Reward::Roulette::RatioRoulette;

struct RatioCase {
    const char* name;
    float value;
    float ratio;
};
void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.name; }
class RouletteRatio : public ::testing::TestWithParam<RatioCase> {};

// The sign is ignored, so -0.3 pays like 0.3. A band's edge already belongs to the lower
// multiplier: 0.1 pays 5, 0.16 pays 4, 0.5 pays 3 and 0.77 pays 2.
TEST_P(RouletteRatio, PaysByDistanceFromTheCentre) { EXPECT_EQ(RatioRoulette::ToRatio(GetParam().value), GetParam().ratio); }

INSTANTIATE_TEST_SUITE_P(Table, RouletteRatio,
                         ::testing::Values(RatioCase{"Centre", 0.0f, 5.0f}, RatioCase{"Near", 0.1f, 5.0f},
                                           RatioCase{"EdgeOfFive", 0.16f, 4.0f}, RatioCase{"Half", 0.5f, 3.0f},
                                           RatioCase{"EdgeOfThree", 0.77f, 2.0f}, RatioCase{"NegativeEnd", -0.9f, 2.0f},
                                           RatioCase{"NegativeNear", -0.3f, 4.0f}),
                         [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

TEST_F(RewardTest, RouletteStopReportsTheMultiplierLastShown) {
    engine::GameObject* rouletteGo = ShowRoulette();
    auto* roulette = rouletteGo->GetComponent<RatioRoulette>();
    std::optional<float> result;
    roulette->Ignite([&](float r) { result = r; });
    Step(20);
    // Read before the press, because the arrow moves with the frames. The reported value must be
    // the one on show at that moment, not one from the frame that handles the press.
    float shown = roulette->NowArrowRatio();
    Child(rouletteGo, "StopButton")->GetComponent<engine::Button>()->Press();
    Step();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, shown);
    EXPECT_TRUE(HasLog("roulette stop info"));
    EXPECT_FALSE(roulette->IsSpinning());
}

// After Break the callback must not run any more, not even when the stop button is pressed
// afterwards.
TEST_F(RewardTest, RouletteBreakReportsNothing) {
    engine::GameObject* rouletteGo = ShowRoulette();
    auto* roulette = rouletteGo->GetComponent<RatioRoulette>();
    bool reported = false;
    roulette->Ignite([&](float) { reported = true; });
    Step(5);
    roulette->Break();
    Child(rouletteGo, "StopButton")->GetComponent<engine::Button>()->Press();
    Step(3);
    EXPECT_FALSE(reported);
}

TEST_F(RewardTest, RouletteReadoutShowsBaseTimesMultiplier) {
    engine::GameObject* rouletteGo = ShowRoulette();
    auto* roulette = rouletteGo->GetComponent<RatioRoulette>();
    roulette->Initialize(2.0f);
    roulette->Ignite(nullptr);
    // Runs the readout alone as a coroutine on the screen, which ShowRoulette has made active. At
    // a multiplier of 3 it shows 3 * 200 = "600".
    reward->StartCoroutine(reward->ApplyRouletteResult(200));
    // Compared after each of 40 frames, so the text has to follow the arrow and not merely match
    // once.
    for (int i = 0; i < 40; ++i) {
        Step();
        auto* ad = Child(rouletteGo, "AdCoins")->GetComponent<UITemplate::Scripts::General::CoinView>();
        EXPECT_EQ(ad->LastText(), UITemplate::Scripts::General::CoinView::Format(roulette->NowArrowRatio() * 200.0f, ""));
    }
}

// ---- coins by rank

using UITemplate::Scripts::Reward::UIRewardParameters;

struct CoinsCase {
    const char* name;
    const char* json;
    std::array<int, UIRewardParameters::RANK_COUNT> coins; // D .. S
    // Says whether a log entry is expected. Bad data is logged, but a missing table is a normal
    // case and stays quiet.
    bool warns;
};
void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.name; }

class CoinsByRank : public cstest::EngineTest, public ::testing::WithParamInterface<CoinsCase> {};

// Taken from a default-built object, so the expected values follow the built-in ones if those
// change.
const std::array<int, UIRewardParameters::RANK_COUNT> kDefaultCoins = UIRewardParameters{}._coinsByRank;

// The table is accepted or refused as a whole. With only A missing, the valid entry 1 for D is
// dropped too and the five defaults stay, so coins from two sources never mix.
TEST_P(CoinsByRank, ReadOrKeepTheDefaults) {
    const CoinsCase& c = GetParam();
    const UIRewardParameters p = UIRewardParameters::FromJson(c.json);
    EXPECT_EQ(p._coinsByRank, c.coins);
    EXPECT_EQ(HasLog("coinsByRank"), c.warns);
    // None, half and all of four questions right give ranks 0, 2 and 4, which ties the lookup to
    // the array order.
    EXPECT_EQ(p.CoinsFor(0, 4), c.coins[0]);
    EXPECT_EQ(p.CoinsFor(2, 4), c.coins[2]);
    EXPECT_EQ(p.CoinsFor(4, 4), c.coins[4]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoinsByRank,
    ::testing::Values(
        CoinsCase{"Given", R"({"coinsByRank": {"D": 1, "C": 2, "B": 3, "A": 4, "S": 9}})", {1, 2, 3, 4, 9}, false},
        CoinsCase{"Absent", R"({})", kDefaultCoins, false},
        CoinsCase{"ARankMissing", R"({"coinsByRank": {"D": 1, "C": 2, "B": 3, "S": 9}})", kDefaultCoins, true},
        CoinsCase{"Negative", R"({"coinsByRank": {"D": -1, "C": 2, "B": 3, "A": 4, "S": 9}})", kDefaultCoins, true},
        CoinsCase{"NotWhole", R"({"coinsByRank": {"D": 1, "C": 2.5, "B": 3, "A": 4, "S": 9}})", kDefaultCoins, true},
        CoinsCase{"AHigherRankPaysLess", R"({"coinsByRank": {"D": 1, "C": 2, "B": 30, "A": 4, "S": 9}})", kDefaultCoins, true},
        CoinsCase{"NotAnObject", R"({"coinsByRank": [1, 2, 3, 4, 5]})", kDefaultCoins, true}),
    ::testing::PrintToStringParamName());

TEST(CoinsByRankShipped, APerfectPaperPaysClearlyMoreThanAHalfRightOne) {
    // A plain TEST has no fixture, so the statics are reset and the asset folder is set by hand
    // before Load.
    cstest::ResetAllStatics();
    engine::Resources::SetRoot(CS_ASSETS_DIR);
    const UIRewardParameters p = UIRewardParameters::Load();
    EXPECT_GE(p.CoinsFor(6, 6), 2 * p.CoinsFor(3, 6));
    // One more right answer must never pay less. The loop starts at 1 because each step looks back
    // at right - 1.
    for (int right = 1; right <= 6; ++right) EXPECT_GE(p.CoinsFor(right, 6), p.CoinsFor(right - 1, 6)) << right;
}

} // namespace
