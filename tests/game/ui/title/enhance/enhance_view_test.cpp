/*
 * Checks the row of upgrade buttons on the title at two scales. The first half builds one
 * EnhanceButton from plain objects and drives it with a fake controller: a test sets the fake's
 * answers, calls RefreshView or presses the button, then reads which looks are active and what
 * text was last written. The second half builds the whole title screen and hands it
 * EnhanceController objects that read and change the static User::Data, so a purchase shows up in
 * both the coins and the redrawn row. There the coins are set before the controllers are
 * registered, because registering already draws the row.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/User.h"
#include "game/stage/GameParams.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/title/enhance/EnhanceButton.h"
#include "game/ui/title/enhance/EnhanceButtonsView.h"
#include "game/ui/title/enhance/EnhanceController.h"
#include "game/ui/ScreensTestSupport.h"

namespace {

using engine::GameObject;
using UITemplate::UITitle;
using namespace UITemplate::Parts::Scripts::Title::Enhance;
namespace Gen = UITemplate::Scripts::General;
using ID = GameParams::EnhanceID;
using Controllers = std::vector<std::shared_ptr<IEnhanceController>>;

// A controller whose answers the test sets, counting what the button asks of it.
struct FakeController : IEnhanceController {
    int level = 1;
    float cost = 10.0f;
    EnhanceableState state = EnhanceableState::EnhanceByUseResource;
    bool max = false;
    int tries = 0;
    // Mutable because the button asks through a const method, and the count shows whether a
    // refresh asked for the state.
    mutable int stateReads = 0;
    std::function<void()> onStatus;

    int NowLevel() const override { return level; }
    float NeedResourceToLevelUp() const override { return cost; }
    EnhanceableState ReadEnhanceableState() const override {
        ++stateReads;
        return state;
    }
    // Counts the attempt and drops the callback without changing level, cost or state, so whatever
    // else happens after a click comes from the button itself.
    void TryLevelUp(std::function<void()>) override { ++tries; }
    bool IsLevelMax() const override { return max; }
    const std::function<void()>& OnStatusChanged() const override { return onStatus; }
    void OnStatusChanged(std::function<void()> value) override { onStatus = std::move(value); }
};

// ---------------------------------------------------------------- one button

// A bare button with every look as a plain object, so each can be checked on its own.
class EnhanceButtonTest : public screenstest::ScreensTest {
protected:
    // Plain pointers to the pieces of one button, so a test can look at each piece without
    // searching the hierarchy.
    struct Looks {
        EnhanceButton* button = nullptr;
        engine::Button* click = nullptr;
        GameObject *on = nullptr, *off = nullptr, *ad = nullptr, *max = nullptr;
        Gen::LevelView* level = nullptr;
        Gen::CoinView* cost = nullptr;
    };

    // Builds the button and hands it its parts, but gives it neither a row callback nor a
    // controller. Tests that need a button without a controller start here; the others go through
    // Bound.
    Looks MakeButton(bool hideThisButton) {
        return Build([&] {
            Looks l;
            auto* go = GameObject::CreateWith<engine::RectTransform>("Enhance", canvas->GetTransform());
            go->AddComponent<engine::Image>();
            l.click = go->AddComponent<engine::Button>();
            auto part = [&](const char* name) { return GameObject::CreateWith<engine::RectTransform>(name, go->GetTransform()); };
            l.on = part("On");
            l.off = part("Off");
            l.ad = part("Ad");
            l.max = part("Max");
            GameObject* levelGo = part("Level");
            l.level = levelGo->AddComponent<Gen::LevelView>();
            // The second part is a prefix put before the number, so level 4 reads "Lv 4".
            l.level->SetParts({levelGo->AddComponent<engine::Text>(), "Lv "});
            GameObject* costGo = part("Cost");
            l.cost = costGo->AddComponent<Gen::CoinView>();
            l.cost->SetParts({costGo->AddComponent<engine::Text>()});
            l.button = go->AddComponent<EnhanceButton>();
            EnhanceButton::Parts p;
            p.buttonImageON = l.on;
            p.buttonImageOFF = l.off;
            p.nowLevelView = l.level;
            p.needResourceView = l.cost;
            p.showAdView = l.ad;
            p.maxLevelView = l.max;
            p.hideThisButton = hideThisButton;
            l.button->SetParts(p);
            return l;
        });
    }

    // Gives the button a row callback that merely counts, and the shared fake as its controller.
    // Nothing is refreshed here, so a test sets the fake's answers first and then calls
    // RefreshView itself.
    Looks Bound(bool hideThisButton = false) {
        Looks l = MakeButton(hideThisButton);
        l.button->Construct([this] { ++rowRefreshes; });
        l.button->RegisterController(fake);
        return l;
    }

    // GoogleTest makes a new fixture object for each test, so the fake and the counter start from
    // their defaults every time.
    std::shared_ptr<FakeController> fake = std::make_shared<FakeController>();
    int rowRefreshes = 0;
};

// One state and the look expected for it; the flags after the state follow the order in which the
// test checks them.
struct LookCase {
    EnhanceableState state;
    bool interactable, on, off, ad;
};
// GoogleTest finds this by argument type, and PrintToStringParamName turns its output into the
// test's name. The output must therefore stay within letters, digits and underscores and be unique
// per case; two cases with the same state would clash, as the other fields are not printed.
void PrintTo(const LookCase& c, std::ostream* os) {
    switch (c.state) {
        case EnhanceableState::EnhanceByUseResource: *os << "EnhanceByUseResource"; break;
        case EnhanceableState::EnhanceByAd: *os << "EnhanceByAd"; break;
        case EnhanceableState::NotEnhance: *os << "NotEnhance"; break;
        default: *os << "Undefined"; break;
    }
}

class EnhanceButtonLooks : public EnhanceButtonTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EnhanceButtonLooks, EachStateHasItsLook) {
    const LookCase& c = GetParam();
    Looks l = Bound();
    // Starts from the top-level look, with the max mark on and the price hidden, so the refresh
    // has to undo both rather than find them already right.
    l.max->SetActive(true);
    l.cost->GetGameObject()->SetActive(false);
    fake->state = c.state;
    fake->level = 4;
    fake->cost = 1600.0f;
    l.button->RefreshView();

    EXPECT_EQ(l.click->Interactable(), c.interactable);
    EXPECT_EQ(l.on->ActiveSelf(), c.on);
    EXPECT_EQ(l.off->ActiveSelf(), c.off);
    EXPECT_EQ(l.ad->ActiveSelf(), c.ad);
    EXPECT_FALSE(l.max->ActiveSelf());
    EXPECT_TRUE(l.cost->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(l.button->GetGameObject()->ActiveSelf()) << "only a button that hides itself disappears";
    EXPECT_EQ(l.level->LastText(), "Lv 4");
    // 1600 is 1.6 thousand, which the price view rounds to whole thousands: "2K".
    EXPECT_EQ(l.cost->LastText(), "2K");
}

INSTANTIATE_TEST_SUITE_P(Enhance, EnhanceButtonLooks,
                         ::testing::Values(LookCase{EnhanceableState::EnhanceByUseResource, true, true, false, false},
                                           LookCase{EnhanceableState::EnhanceByAd, true, false, true, true},
                                           LookCase{EnhanceableState::NotEnhance, false, false, true, false}),
                         ::testing::PrintToStringParamName());

TEST_F(EnhanceButtonTest, TheTopLevelShowsItsOwnLookAndNoPrice) {
    Looks l = Bound();
    // The first refresh puts the advert mark on, so the later check shows that the top-level look
    // takes it off again.
    fake->state = EnhanceableState::EnhanceByAd;
    l.button->RefreshView();
    fake->max = true;
    fake->level = 9;
    fake->state = EnhanceableState::Undefined; // not asked at the top level
    l.button->RefreshView();
    // The one read belongs to the first refresh. Had the second one asked too, the count would be
    // 2 and the Undefined state would have thrown.
    EXPECT_EQ(fake->stateReads, 1);
    EXPECT_FALSE(l.click->Interactable());
    EXPECT_TRUE(l.max->ActiveSelf());
    EXPECT_FALSE(l.cost->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(l.ad->ActiveSelf());
    EXPECT_EQ(l.level->LastText(), "Lv 9");
}

TEST_F(EnhanceButtonTest, AnUndefinedStateIsRefusedAndChangesNothing) {
    Looks l = Bound();
    fake->state = EnhanceableState::EnhanceByAd;
    // Level 3 is drawn first and level 5 is set together with the bad state. Finding "Lv 3"
    // afterwards shows that the state is checked before anything is written, so a refused refresh
    // leaves no half-drawn button.
    fake->level = 3;
    l.button->RefreshView();
    fake->state = EnhanceableState::Undefined;
    fake->level = 5;
    try {
        l.button->RefreshView();
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("enhanceableState"), std::string::npos) << e.what();
    }
    EXPECT_EQ(l.level->LastText(), "Lv 3");
    EXPECT_TRUE(l.ad->ActiveSelf());
    EXPECT_TRUE(l.off->ActiveSelf());
    EXPECT_TRUE(l.click->Interactable());
}

TEST_F(EnhanceButtonTest, AButtonThatHidesItselfComesBackWhenItCanBeHad) {
    Looks l = Bound(true);
    using S = EnhanceableState;
    // Each hidden step is followed by a shown one, so the refresh must also work on a button whose
    // object is inactive at that moment.
    for (auto [state, shown] : {std::pair{S::NotEnhance, false}, std::pair{S::EnhanceByAd, true},
                                std::pair{S::NotEnhance, false}, std::pair{S::EnhanceByUseResource, true}}) {
        fake->state = state;
        l.button->RefreshView();
        EXPECT_EQ(l.button->GetGameObject()->ActiveSelf(), shown) << static_cast<int>(state);
    }
}

TEST_F(EnhanceButtonTest, AClickTriesThenRefreshesTheRowThenTheController) {
    Looks l = Bound();
    std::vector<std::string> order;
    // Replaces the counting callback that Bound passed in.
    l.button->Construct([&] { order.push_back("row"); });
    // The entry carries the number of attempts at the moment of the call, so "status:1" proves
    // that TryLevelUp had already run.
    fake->onStatus = [&] { order.push_back("status:" + std::to_string(fake->tries)); };
    l.click->Press();
    EXPECT_EQ(fake->tries, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"row", "status:1"}));
}

// With the call inside Bound, Construct runs three times. If each call added a click listener and
// kept the old ones, one press would give three attempts instead of one.
TEST_F(EnhanceButtonTest, ConstructingAgainDoesNotDoubleTheClick) {
    Looks l = Bound();
    l.button->Construct([this] { ++rowRefreshes; });
    l.button->Construct([this] { ++rowRefreshes; });
    l.click->Press();
    EXPECT_EQ(fake->tries, 1);
    EXPECT_EQ(rowRefreshes, 1);
}

TEST_F(EnhanceButtonTest, AButtonWithoutAControllerIsLeftAlone) {
    // The button may hide itself, yet without a controller there is no state to judge by: a
    // refresh neither hides it nor touches its looks, and a press does not reach the row callback.
    Looks l = MakeButton(true);
    l.button->Construct([this] { ++rowRefreshes; });
    l.on->SetActive(true);
    l.button->RefreshView();
    l.click->Press();
    EXPECT_EQ(rowRefreshes, 0);
    EXPECT_TRUE(l.on->ActiveSelf());
    EXPECT_TRUE(l.button->GetGameObject()->ActiveSelf());
    EXPECT_EQ(l.level->LastText(), "");
}

// ---------------------------------------------------------------- the title's row

// The real title screen with the game's own controllers over the player's record.
class EnhanceTitleTest : public screenstest::ScreensTest {
protected:
    // The title is initialized but not activated, so each test decides whether controllers arrive
    // before or after it is shown. A failed ASSERT_NE here keeps the test body from running with a
    // null row.
    void SetUp() override {
        ScreensTest::SetUp();
        title = Build([&] { return content::BuildTitleScreen(*canvas); });
        title->Initialize();
        title->RegisterGameBeginCallback([this] { ++begins; });
        row = Child(title, "EnhanceButtons");
        ASSERT_NE(row, nullptr);
    }

    // Makes one controller per id in the given order, which is also the order of the buttons they
    // end up on. Their refresh callback counts into creatorRefreshes.
    Controllers Real(std::initializer_list<ID> ids) {
        Controllers out;
        for (ID id : ids)
            out.push_back(std::make_shared<EnhanceController>(static_cast<int>(id), [this] { ++creatorRefreshes; }, nullptr,
                                                              nullptr));
        return out;
    }
    void Show() {
        title->Activate();
        Step();
    }
    Controllers AllFour() { return Real({ID::NUM, ID::MERGE, ID::INCOME, ID::NEXT}); }

    // Goes through the row object rather than the title's own accessor, which returns null until
    // controllers have been accepted.
    EnhanceButton* ButtonAt(int i) const { return row->GetComponent<EnhanceButtonsView>()->Button(i); }
    GameObject* Look(int i, const char* name) const { return Child(ButtonAt(i), name); }
    // Reads what the view last wrote, not what the Text component holds; it is empty for a button
    // that was never redrawn.
    std::string LevelText(int i) const { return Look(i, "Level")->GetComponent<Gen::LevelView>()->LastText(); }
    std::string CostText(int i) const { return Look(i, "Cost")->GetComponent<Gen::CoinView>()->LastText(); }

    // Each match adds 1, so a test can tell a single warning from a repeated one, which HasLog
    // alone would not show.
    int Warnings(const std::string& text) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos;
        return n;
    }

    // Says that the number of controllers does not match the number of buttons; it has to agree
    // with the logged text character for character.
    static constexpr const char* kMismatch = "EnhanceControllerの数が実際のボタンの数と一致していません。";
    UITitle* title = nullptr;
    GameObject* row = nullptr;
    int begins = 0;
    int creatorRefreshes = 0;
};

TEST_F(EnhanceTitleTest, TheRowStaysHiddenUntilControllersArrive) {
    title->Activate();
    Step();
    EXPECT_FALSE(row->ActiveSelf());
    EXPECT_EQ(title->EnhanceButtonsView(), nullptr);

    // Registered while the title is still hidden, as the scene's wiring would.
    title->Close();
    title->RegisterEnhanceControllers(AllFour());
    // ActiveSelf is the row's own flag, so it can be true while the title above it is closed.
    EXPECT_TRUE(row->ActiveSelf());
    EXPECT_EQ(title->EnhanceButtonsView(), row->GetComponent<EnhanceButtonsView>());
    EXPECT_EQ(Warnings(kMismatch), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(ButtonAt(i)->Controller(), nullptr) << i;
}

TEST_F(EnhanceTitleTest, ANewPlayerSeesPricesAndAdvertsButNoPayableButton) {
    title->RegisterEnhanceControllers(AllFour());
    const char* costs[] = {"3", "68", "5", "100K"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LevelText(i), "Lv 1") << i;
        EXPECT_EQ(CostText(i), costs[i]) << i;
        EXPECT_FALSE(Look(i, "On")->ActiveSelf()) << i;
        EXPECT_TRUE(Look(i, "Off")->ActiveSelf()) << i;
        // The first three buttons fall back to an advert when the coins do not suffice. The fourth
        // offers none, so it is also the one that cannot be pressed.
        EXPECT_EQ(Look(i, "AdBadge")->ActiveSelf(), i != 3) << i;
        EXPECT_EQ(ButtonAt(i)->GetButton()->Interactable(), i != 3) << i;
    }
}

TEST_F(EnhanceTitleTest, ATapPaysRedrawsTheWholeRowAndDoesNotBeginTheGame) {
    // 70 covers MERGE at 68, but after NUM takes 3 the remaining 67 does not, so the second button
    // must change although it was not tapped.
    User::Data::Coin = 70;
    title->RegisterEnhanceControllers(AllFour());
    Show();
    ASSERT_TRUE(Look(1, "On")->ActiveSelf()) << "70 coins pay for MERGE at 68";

    Tap(ButtonAt(0)->GetGameObject());
    EXPECT_EQ(User::Data::Coin, 67.0f);
    EXPECT_EQ(LevelText(0), "Lv 2");
    EXPECT_EQ(CostText(0), "10");
    // The purchase on the first button leaves too little for the second.
    EXPECT_FALSE(Look(1, "On")->ActiveSelf());
    EXPECT_TRUE(Look(1, "AdBadge")->ActiveSelf());
    EXPECT_EQ(creatorRefreshes, 1);
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{2, 1, 1, 1}));
}

TEST_F(EnhanceTitleTest, RegisteringTwiceStillLevelsUpOncePerClick) {
    User::Data::Coin = 100;
    title->RegisterEnhanceControllers(AllFour());
    title->RegisterEnhanceControllers(AllFour());
    Show();
    ButtonAt(0)->GetButton()->Press();
    // 100 - 3 = 97. A click handled twice would also buy the next level at 10, leaving 87 coins
    // and level 3.
    EXPECT_EQ(User::Data::Coin, 97.0f);
    EXPECT_EQ(User::Data::Lv[0], 2.0f);
}

TEST_F(EnhanceTitleTest, FewerControllersWarnAndLeaveTheRestAlone) {
    title->RegisterEnhanceControllers(Real({ID::NUM, ID::MERGE}));
    EXPECT_EQ(Warnings(kMismatch), 1);
    EXPECT_TRUE(HasLog(std::string("warning: ") + kMismatch));
    EXPECT_EQ(CostText(1), "68");
    EXPECT_EQ(ButtonAt(2)->Controller(), nullptr);
    EXPECT_EQ(LevelText(2), "") << "a button without a controller is not redrawn";
    // The component still holds the text the screen was built with, although the view has written
    // nothing.
    EXPECT_EQ(Look(2, "Level")->GetComponent<engine::Text>()->GetText(), "Lv 1");
}

TEST_F(EnhanceTitleTest, SurplusControllersWarnAndAreIgnored) {
    Controllers five = AllFour();
    five.push_back(std::make_shared<EnhanceController>(static_cast<int>(ID::NUM), nullptr, nullptr, nullptr));
    title->RegisterEnhanceControllers(five);
    EXPECT_EQ(Warnings(kMismatch), 1);
    // Compares addresses, so each button must hold the controller at its own index; the fifth ends
    // up on none of them.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ButtonAt(i)->Controller(), five[static_cast<size_t>(i)].get()) << i;
    EXPECT_EQ(CostText(3), "100K");
}

TEST_F(EnhanceTitleTest, NoControllersKeepTheRowHidden) {
    title->RegisterEnhanceControllers({});
    EXPECT_EQ(Warnings(kMismatch), 1);
    EXPECT_FALSE(row->ActiveSelf());
    // Four null entries have the right length, but with no usable controller among them the row
    // still stays hidden.
    title->RegisterEnhanceControllers({nullptr, nullptr, nullptr, nullptr});
    EXPECT_FALSE(row->ActiveSelf());
}

TEST_F(EnhanceTitleTest, AMissingControllerLeavesItsButtonInert) {
    User::Data::Coin = 100;
    Controllers c = AllFour();
    // One null among four does not hide the row. The press on button 0 costs nothing even though
    // 100 coins would cover its price of 3.
    c[0] = nullptr;
    title->RegisterEnhanceControllers(c);
    Show();
    EXPECT_TRUE(row->ActiveSelf());
    ButtonAt(0)->GetButton()->Press();
    EXPECT_EQ(User::Data::Coin, 100.0f);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 1, 1}));
    // The rest of the row works as usual.
    ButtonAt(1)->GetButton()->Press();
    // 100 - 68 = 32, and the next MERGE level is priced at 136.
    EXPECT_EQ(User::Data::Coin, 32.0f);
    EXPECT_EQ(CostText(1), "136");
}

TEST_F(EnhanceTitleTest, ATitleWithoutARowIgnoresControllers) {
    // This title has no row beneath it, so the controllers are dropped before their number is
    // compared and no warning is logged.
    auto* bare = Build([&] { return GameObject::Create("Bare", canvas->GetTransform())->AddComponent<UITitle>(); });
    bare->RegisterEnhanceControllers(AllFour());
    EXPECT_EQ(bare->EnhanceButtonsView(), nullptr);
    EXPECT_EQ(Warnings(kMismatch), 0);
}

} // namespace
