
/*
 * Checks how a player's four enhancement levels are priced, paid for and saved. The price tables
 * come first, then the state a controller derives from coins, price and an optional check.
 * TryLevelUp acts on that state: it spends coins at once, starts a rewarded video, or does
 * nothing. The coin tests reopen a real store to prove what was flushed, while the advert tests
 * step a simulated network until the video ends and the reward arrives. The last fixture puts the
 * same controllers behind the title screen, to follow redraws while a video plays and after the
 * screen is destroyed.
 */
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "framework/shell/TQCommon.h"
#include "game/data/User.h"
#include "game/stage/GameParams.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/title/enhance/EnhanceButton.h"
#include "game/ui/title/enhance/EnhanceButtonsView.h"
#include "game/ui/title/enhance/EnhanceController.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "tests/framework/ads/AdsFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using UITemplate::Parts::Scripts::Title::Enhance::EnhanceableState;
using ID = GameParams::EnhanceID;

// Controllers, prices and the level list take a plain int, and a scoped enum does not convert by
// itself. The number is also the position in User::Data::Lv.
constexpr int Id(ID id) { return static_cast<int>(id); }

// Gives failure messages a readable state. A value outside the four named ones leaves the switch
// and comes back as "?".
const char* StateName(EnhanceableState s) {
    switch (s) {
        case EnhanceableState::Undefined: return "Undefined";
        case EnhanceableState::EnhanceByUseResource: return "EnhanceByUseResource";
        case EnhanceableState::EnhanceByAd: return "EnhanceByAd";
        case EnhanceableState::NotEnhance: return "NotEnhance";
    }
    return "?";
}

// ---------------------------------------------------------------- prices

struct CostCase {
    const char* name;
    int id;
    int level;
    float cost;
};
// PrintToStringParamName builds the test's name from this output, so a case name must be unique
// within its suite and made of letters, digits and underscores.
void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class LvUpCostTable : public ::testing::TestWithParam<CostCase> {};

TEST_P(LvUpCostTable, PricesTheNextLevel) {
    const CostCase& c = GetParam();
    // Compares floats exactly, without a tolerance, because the large cases are about the last
    // representable step.
    EXPECT_EQ(GameParams::LvUpCost(c.id, c.level), c.cost);
}

// NUM costs 7 x level - 4 (level 10: 66), MERGE 68 x level, and INCOME 5 tripled per level (level
// 10: 5 x 19683 = 98415). NEXT is flat, and an id outside the four costs 9999. Near 33554456
// neighbouring floats are 4 apart, so the moment of rounding changes the result.
INSTANTIATE_TEST_SUITE_P(
    Enhance, LvUpCostTable,
    ::testing::Values(CostCase{"NumAt1", Id(ID::NUM), 1, 3.0f}, CostCase{"NumAt2", Id(ID::NUM), 2, 10.0f},
                      CostCase{"NumAt10", Id(ID::NUM), 10, 66.0f},
                      // 7 x 4793494 - 4 rounds once to 33554456; in floats 7 x 4793494 would round
                      // first and the result be 33554452.
                      CostCase{"NumFarUpIsWorkedInWholeNumbers", Id(ID::NUM), 4793494, 33554456.0f},
                      CostCase{"MergeAt1", Id(ID::MERGE), 1, 68.0f}, CostCase{"MergeAt3", Id(ID::MERGE), 3, 204.0f},
                      // 68 x 40000000 does not fit 32 bits; the price must still be right.
                      CostCase{"MergeBeyond32Bits", Id(ID::MERGE), 40000000, 2720000000.0f},
                      CostCase{"IncomeAt1", Id(ID::INCOME), 1, 5.0f}, CostCase{"IncomeAt2", Id(ID::INCOME), 2, 15.0f},
                      CostCase{"IncomeAt3", Id(ID::INCOME), 3, 45.0f},
                      CostCase{"IncomeAt10", Id(ID::INCOME), 10, 98415.0f},
                      CostCase{"NextAt1", Id(ID::NEXT), 1, 100000.0f}, CostCase{"NextAt50", Id(ID::NEXT), 50, 100000.0f},
                      CostCase{"UnknownId", 4, 3, 9999.0f}, CostCase{"NegativeId", -1, 3, 9999.0f}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------- states

struct StateCase {
    const char* name;
    int id;
    float level;
    float coins;
    int check; // -1: no check callback, 0: refuses, 1: allows
    EnhanceableState expected;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class EnhanceStates : public cstest::EngineTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EnhanceStates, ReadFromCoinsPriceAndCheck) {
    const StateCase& c = GetParam();
    // Levels are stored as floats in a list indexed by id. The at() call throws if a case names an
    // id without an entry.
    User::Data::Lv.at(static_cast<size_t>(c.id)) = c.level;
    User::Data::Coin = c.coins;
    std::function<bool()> check;
    // With -1 the function object stays empty, which is a different case from a check that returns
    // true. The answer is captured by value, so the callback does not refer back to the case.
    if (c.check >= 0) check = [allow = c.check == 1] { return allow; };
    EnhanceController controller(c.id, nullptr, check, nullptr);
    const EnhanceableState got = controller.ReadEnhanceableState();
    EXPECT_EQ(got, c.expected) << StateName(got);
}

// The cases sit on both sides of each boundary: MERGE at level 2 costs 2 x 68 = 136, so 136 coins
// pay and 135 do not. The check outranks both ways of paying, and NEXT has no advert to fall back
// on when coins are short.
INSTANTIATE_TEST_SUITE_P(
    Enhance, EnhanceStates,
    ::testing::Values(
        StateCase{"CoinsEqualToThePricePay", Id(ID::NUM), 1, 3, 1, EnhanceableState::EnhanceByUseResource},
        StateCase{"OneCoinShortOffersAnAdvert", Id(ID::NUM), 1, 2, 1, EnhanceableState::EnhanceByAd},
        StateCase{"MergeShortOffersAnAdvert", Id(ID::MERGE), 2, 135, 1, EnhanceableState::EnhanceByAd},
        StateCase{"MergePayable", Id(ID::MERGE), 2, 136, 1, EnhanceableState::EnhanceByUseResource},
        StateCase{"IncomeAtItsPrice", Id(ID::INCOME), 3, 45, 1, EnhanceableState::EnhanceByUseResource},
        StateCase{"NextShortIsNeverAnAdvert", Id(ID::NEXT), 1, 99999, 1, EnhanceableState::NotEnhance},
        StateCase{"NextPayable", Id(ID::NEXT), 1, 100000, 1, EnhanceableState::EnhanceByUseResource},
        StateCase{"RefusedCheckWinsOverAmpleCoins", Id(ID::NUM), 1, 1e6f, 0, EnhanceableState::NotEnhance},
        StateCase{"RefusedCheckWinsOverAnAdvert", Id(ID::INCOME), 1, 0, 0, EnhanceableState::NotEnhance},
        StateCase{"NoCheckMeansAllowed", Id(ID::MERGE), 1, 68, -1, EnhanceableState::EnhanceByUseResource}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------- paying with coins

// A durable store in a temporary folder, so "saved" can be proved by reading it back after a
// restart.
class EnhanceCoins : public cstest::EngineTest {
protected:
    // The base fixture is set up first, and the store is opened only once its folder exists. A
    // fatal failure here makes googletest skip the test body.
    void SetUp() override {
        EngineTest::SetUp();
        dir = cstest::TempDir("enhance");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(Prefs::Open((dir / "prefs.db").string()).Ok());
    }
    // Undoes SetUp in reverse order. The store is closed before its folder goes, since some
    // platforms refuse to delete an open file. The error code overload keeps a failed removal from
    // throwing.
    void TearDown() override {
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    // Imitates a new start of the program: memory is cleared, the same file is opened again and
    // the user data is read from it. Loading must come last, because it needs the open store. What
    // is seen afterwards had reached the file.
    void Restart() {
        Prefs::ResetStatics(); // drops anything not flushed
        User::ResetStatics();
        ASSERT_TRUE(Prefs::Open((dir / "prefs.db").string()).Ok());
        User::Data::StaticLoad("");
    }
    fs::path dir;
    // One entry per level-up callback, true when an advert paid. It records both how often the
    // callback ran and with which argument.
    std::vector<bool> levelChanges;
    int manualRefreshes = 0;
};

TEST_F(EnhanceCoins, PayingLevelsUpSpendsEveryCoinAndIsSaved) {
    User::Data::Lv = {2, 1, 1, 1};
    User::Data::Coin = 10; // NUM at level 2 costs 10
    EnhanceController controller(Id(ID::NUM), nullptr, [] { return true; },
                                 [this](bool byAd) { levelChanges.push_back(byAd); });
    // The callback passed here is separate from the one given to the constructor: this one reports
    // a level-up that finishes later, the other reports every level-up.
    controller.TryLevelUp([this] { ++manualRefreshes; });

    EXPECT_EQ(User::Data::Coin, 0.0f);
    EXPECT_EQ(controller.NowLevel(), 3);
    EXPECT_EQ(levelChanges, std::vector<bool>{false});
    EXPECT_EQ(manualRefreshes, 0) << "a level-up paid at once leaves the redraw to the caller";
    EXPECT_EQ(Prefs::GetString("User+Data_Lv_key"), "3,1,1,1");

    // The values above could still be only in memory. Reading them back after this call shows that
    // the level-up flushed them.
    Restart();
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{3, 1, 1, 1}));
    EXPECT_EQ(User::Data::Coin, 0.0f);
}

TEST_F(EnhanceCoins, EachIdRaisesItsOwnLevel) {
    User::Data::Coin = 1000;
    EnhanceController controller(Id(ID::INCOME), nullptr, nullptr, nullptr);
    // The second call is priced at the new level: 5 coins at level 1, then 15 at level 2, leaving
    // 980. Null callbacks must be tolerated along the way.
    controller.TryLevelUp(nullptr);
    controller.TryLevelUp(nullptr);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 3, 1}));
    EXPECT_EQ(User::Data::Coin, 1000.0f - 5.0f - 15.0f);
}

TEST_F(EnhanceCoins, NothingHappensWhenNoLevelUpIsPossible) {
    User::Data::Coin = 500;
    // NEXT costs 100000, so 500 coins are too few and no advert is offered. The NUM controller
    // below could pay its 3 coins, but its check refuses.
    EnhanceController next(Id(ID::NEXT), nullptr, nullptr, [this](bool b) { levelChanges.push_back(b); });
    EnhanceController refused(Id(ID::NUM), nullptr, [] { return false; }, [this](bool b) { levelChanges.push_back(b); });
    next.TryLevelUp([this] { ++manualRefreshes; });
    refused.TryLevelUp([this] { ++manualRefreshes; });
    EXPECT_EQ(User::Data::Coin, 500.0f);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(levelChanges.empty());
    EXPECT_EQ(manualRefreshes, 0);
    // A missing key shows that nothing was saved, not merely that the same levels were written
    // again.
    EXPECT_FALSE(Prefs::HasKey("User+Data_Lv_key"));
}

TEST_F(EnhanceCoins, StatusChangesRunTheCreatorsRefresh) {
    int refreshes = 0;
    EnhanceController controller(Id(ID::NUM), [&] { ++refreshes; }, nullptr, nullptr);
    ASSERT_TRUE(controller.OnStatusChanged());
    // The first pair of brackets fetches the callable and the second runs it. Together with
    // AdditionalRefreshView below, that makes the two refreshes expected.
    controller.OnStatusChanged()();
    controller.AdditionalRefreshView();
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(controller.IsLevelMax());

    EnhanceController bare(Id(ID::NUM), nullptr, nullptr, nullptr);
    bare.OnStatusChanged()(); // no refresh given: nothing to run, nothing to break
    bare.AdditionalRefreshView();
}

TEST_F(EnhanceCoins, ALevelWithoutAnEntryIsAnError) {
    // INCOME is position 2, and a list of two entries ends at position 1. The read has to throw
    // and not invent a level.
    User::Data::Lv = {1, 1};
    EnhanceController controller(Id(ID::INCOME), nullptr, nullptr, nullptr);
    EXPECT_THROW((void)controller.NowLevel(), std::out_of_range);
}

// ---------------------------------------------------------------- paying with an advert

struct AdvertCase {
    const char* name;
    bool watchToTheEnd;
};
void PrintTo(const AdvertCase& c, std::ostream* os) { *os << c.name; }

// The advert manager on the simulated network, with the common object that hosts the request.
class EnhanceAdvert : public adstest::AdsFixture {
protected:
    // The manager is started before it is linked to the common object. Waiting for a loaded video
    // comes last, so that a test's first request can show one at once.
    void SetUp() override {
        AdsFixture::SetUp();
        StartManager();
        // Its start-up waits for managers this test does not make; it only has to exist and host.
        common = engine::GameObject::Create("Common")->AddComponent<TQCommon>();
        common->AdsManager = ads;
        ASSERT_TRUE(WaitRewardedAvailable());
    }
    TQCommon* common = nullptr;
    std::vector<bool> levelChanges;
    int manualRefreshes = 0;
};

// Combines the advert set-up with a case parameter, so that both endings of the video go through
// the same steps and differ only in what is expected.
class EnhanceAdvertEnd : public EnhanceAdvert, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(EnhanceAdvertEnd, OnlyAWatchedVideoLevelsUpAndNoCoinsAreTaken) {
    User::Data::Coin = 2; // NUM at level 1 costs 3
    EnhanceController controller(Id(ID::NUM), nullptr, nullptr, [this](bool byAd) { levelChanges.push_back(byAd); });
    // Confirms the starting point: with 2 coins against a price of 3, the next call must take the
    // advert path, or the test would prove nothing about it.
    ASSERT_EQ(controller.ReadEnhanceableState(), EnhanceableState::EnhanceByAd);
    // Has to be set before the request. Without it the simulated video is left running, and the
    // test closes it by hand.
    if (GetParam().watchToTheEnd) Script().autoWatch = true;
    controller.TryLevelUp([this] { ++manualRefreshes; });
    ASSERT_NE(Overlay(), nullptr) << "the request runs the rewarded video";
    EXPECT_EQ(controller.NowLevel(), 1) << "nothing changes before the video ends";

    if (!GetParam().watchToTheEnd) {
        // Lets the video run for a moment, so that it is closed while playing and not at the
        // instant it opens.
        StepSeconds(1.0);
        Overlay()->CloseButton()->Press();
    }
    // The wait has a limit, so a video that never ends fails the test instead of hanging it. The
    // extra steps below leave time for the result to be delivered after the overlay has gone.
    ASSERT_TRUE(StepUntil([&] { return !ads->IsShowing(); }, 600));
    Step(5);

    const bool watched = GetParam().watchToTheEnd;
    EXPECT_EQ(controller.NowLevel(), watched ? 2 : 1);
    EXPECT_EQ(User::Data::Coin, 2.0f);
    // Unlike a level-up paid with coins, this one ends long after TryLevelUp has returned, so the
    // caller needs the callback to know when to redraw.
    EXPECT_EQ(manualRefreshes, watched ? 1 : 0);
    EXPECT_EQ(levelChanges, watched ? std::vector<bool>{true} : std::vector<bool>{});
    if (watched) {
        EXPECT_EQ(Prefs::GetString("User+Data_Lv_key"), "2,1,1,1");
        // No restart is needed here: with nothing pending, the new level has already been flushed.
        EXPECT_FALSE(Prefs::HasPendingChanges());
    } else {
        EXPECT_FALSE(Prefs::HasKey("User+Data_Lv_key"));
    }
}

INSTANTIATE_TEST_SUITE_P(Enhance, EnhanceAdvertEnd,
                         ::testing::Values(AdvertCase{"WatchedToTheEnd", true}, AdvertCase{"ClosedEarly", false}),
                         ::testing::PrintToStringParamName());

// The controller is destroyed at the end of the inner block while its video is still playing. The
// request must therefore carry what it needs, callbacks included, and not reach back into the
// controller. The callbacks capture the fixture, which outlives the video.
TEST_F(EnhanceAdvert, TheRewardArrivesEvenWhenTheControllerIsGone) {
    Script().autoWatch = true;
    User::Data::Coin = 0;
    {
        auto controller = std::make_unique<EnhanceController>(Id(ID::MERGE), nullptr, nullptr,
                                                              [this](bool byAd) { levelChanges.push_back(byAd); });
        controller->TryLevelUp([this] { ++manualRefreshes; });
        ASSERT_TRUE(ads->IsShowing());
    }
    ASSERT_TRUE(StepUntil([&] { return !ads->IsShowing(); }, 600));
    Step(5);
    // Position 1 is MERGE, so the reward still knows which level to raise.
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 2, 1, 1}));
    EXPECT_EQ(levelChanges, std::vector<bool>{true});
    EXPECT_EQ(manualRefreshes, 1);
}

// The title screen with the game's four controllers, the first counting its creator's redraws.
class EnhanceAdvertOnTitle : public EnhanceAdvert {
protected:
    // The order matters: the screen is built and initialized, then given its controllers, then
    // activated. The step afterwards lets it settle before a test presses a button.
    void SetUp() override {
        EnhanceAdvert::SetUp();
        engine::Application::SetAssetsPath(CS_ASSETS_DIR);
        engine::TextBackend::Set(nullptr);
        canvas = engine::Canvas::Create("TestCanvas")->GetGameObject();
        engine::World::Build([&] { title = content::BuildTitleScreen(*canvas); });
        title->Initialize();
        std::vector<std::shared_ptr<UITemplate::Parts::Scripts::Title::Enhance::IEnhanceController>> controllers;
        // The order of this list is the order of the buttons, which makes Button(0) the NUM row.
        // The four controllers share one counter, so a refresh from a row that was not pressed
        // would show up in it too.
        for (ID id : {ID::NUM, ID::MERGE, ID::INCOME, ID::NEXT})
            controllers.push_back(std::make_shared<EnhanceController>(Id(id), [this] { ++creatorRefreshes; }, nullptr,
                                                                      nullptr));
        title->RegisterEnhanceControllers(controllers);
        title->Activate();
        Step();
    }
    UITemplate::Parts::Scripts::Title::Enhance::EnhanceButton* First() const {
        return title->EnhanceButtonsView()->Button(0);
    }
    // Reads the text the row last displayed and not the stored level, so a missing redraw is
    // noticed even when the data is right.
    std::string FirstLevelText() const {
        return First()->GetComponentInChildren<UITemplate::Scripts::General::LevelView>(true)->LastText();
    }
    engine::GameObject* canvas = nullptr;
    UITemplate::UITitle* title = nullptr;
    int creatorRefreshes = 0;
};

TEST_F(EnhanceAdvertOnTitle, TheRowRedrawsAtTheClickAndAgainWhenTheVideoEnds) {
    Script().autoWatch = true;
    First()->GetButton()->Press();
    ASSERT_TRUE(ads->IsShowing());
    // The redraw at the click happens with the level still at 1. The second one, after the reward,
    // is what brings "Lv 2" to the screen.
    EXPECT_EQ(creatorRefreshes, 1);
    EXPECT_EQ(FirstLevelText(), "Lv 1");
    ASSERT_TRUE(StepUntil([&] { return !ads->IsShowing(); }, 600));
    Step(5);
    EXPECT_EQ(creatorRefreshes, 2);
    EXPECT_EQ(FirstLevelText(), "Lv 2");
    EXPECT_EQ(User::Data::Coin, 0.0f);
}

TEST_F(EnhanceAdvertOnTitle, TheScreenMayGoWhileTheVideoPlays) {
    Script().autoWatch = true;
    First()->GetButton()->Press();
    ASSERT_TRUE(ads->IsShowing());
    engine::Object::Destroy(canvas);
    // Lets the destruction take effect while the video is still playing, so the reward arrives
    // with no screen left.
    Step();
    ASSERT_TRUE(StepUntil([&] { return !ads->IsShowing(); }, 600));
    Step(5);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{2, 1, 1, 1})) << "the player watched: the level is theirs";
    EXPECT_EQ(Prefs::GetString("User+Data_Lv_key"), "2,1,1,1");
    // The count stays at the one redraw from the click. The reward is tied to the request, while
    // the redraw is tied to the life of the screen.
    EXPECT_EQ(creatorRefreshes, 1) << "no redraw of a screen that is gone";
}

TEST_F(EnhanceAdvert, WithoutAnAdvertManagerNothingHappens) {
    // The object is destroyed, the link to it cleared and a step run, so that the static Inst is
    // empty as well. The check below makes sure of this before the request is made.
    engine::Object::Destroy(ads->GetGameObject());
    common->AdsManager = nullptr;
    Step();
    ASSERT_EQ(TQUL::Manager::AdsManager::Inst, nullptr);
    User::Data::Coin = 0;
    EnhanceController controller(Id(ID::NUM), nullptr, nullptr, [this](bool byAd) { levelChanges.push_back(byAd); });
    controller.TryLevelUp([this] { ++manualRefreshes; });
    // Gives a late callback time to arrive before the checks that nothing happened.
    Step(10);
    EXPECT_EQ(controller.NowLevel(), 1);
    EXPECT_TRUE(levelChanges.empty());
    EXPECT_EQ(manualRefreshes, 0);
}

} // namespace
