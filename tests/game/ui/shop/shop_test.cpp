/*
 * Plays through the shop screen: paging, tabs, selection, previews, buying, free coins and the way
 * back to the garden. Tests that need prices, coins or owned items put them in the static records
 * before building the shop, whose first frame opens tab 1. Presses and touches then act on the
 * shop, and the checks read slot pictures, frames, button text, saved preferences and log lines.
 * Items count from 0 in the shop but from 1 in the price rows, so item 2 is row id 3 and costs 300
 * in the standard price list.
 */
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "framework/effects/TQEffectManager.h"
#include "framework/effects/TQParticleHoming.h"
#include "engine/render/Camera.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/AddCoinButton.h"
#include "sdk/vibrator/DeviceVibrator.h"
#include "game/ui/shop/ShopFixture.h"

namespace {

using SE = AudioManager::SE;
using shoptest::ShopTest;
using shoptest::TabLayout;

// ---------------------------------------------------------------- pages

struct PageCase {
    // Ends up in the test name, so it has to be unique and made of letters and digits.
    std::string name;
    int slots;
    int items;
    // The page asked for, which may lie outside the real range; litDot holds the page it wraps to.
    int page;
    std::vector<int> shown; // item ids, slot by slot
    // Items divided by slots, rounded up: 10 items in 6 slots need 2 pages.
    int pageCount;
    int litDot;
};
// PrintToStringParamName builds the test name from this output, so printing anything besides the
// name would change or break it.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// ShopTest already is a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ShopPages : public ShopTest, public testing::WithParamInterface<PageCase> {};

TEST_P(ShopPages, PageShowsItsItemsAndLightsItsDot) {
    const PageCase& c = GetParam();
    // Both tabs share a layout, and the page is set on tab 1, the one open after Make.
    const std::vector<TabLayout> tabs{{c.slots, c.items}, {c.slots, c.items}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    shop->SetPageID(1, c.page);
    shop->UpdateDisp();

    EXPECT_EQ(Shown(shop), Items(1, c.shown));
    EXPECT_EQ(shop->PageCount(1), c.pageCount);
    const auto& dots = shop->Paging->DispToggleList();
    // Has to stop the test on a mismatch, because the loop below indexes the dots up to the
    // expected count.
    ASSERT_EQ(static_cast<int>(dots.size()), c.pageCount);
    for (int i = 0; i < c.pageCount; ++i) EXPECT_EQ(dots[static_cast<size_t>(i)]->IsActive(), i == c.litDot) << "dot " << i;
}

// The item in a slot is page × slots + slot, wrapped by the item count. With 10 items, page 1
// gives 6, 7, 8, 9 and then 10 and 11, which wrap to 0 and 1. Page 2 of 12 items starts at 12,
// which wraps to 0, and page -1 starts at -6, which wraps to 6.
INSTANTIATE_TEST_SUITE_P(
    Grid, ShopPages,
    testing::Values(PageCase{"TwelveItemsFirstPage", 6, 12, 0, {0, 1, 2, 3, 4, 5}, 2, 0},
                    PageCase{"TwelveItemsSecondPage", 6, 12, 1, {6, 7, 8, 9, 10, 11}, 2, 1},
                    PageCase{"TwelveItemsPageMinusOneShowsTheLast", 6, 12, -1, {6, 7, 8, 9, 10, 11}, 2, 1},
                    PageCase{"TwelveItemsPageTwoStartsAgain", 6, 12, 2, {0, 1, 2, 3, 4, 5}, 2, 0},
                    PageCase{"TenItemsSecondPageWrapsToTheFirst", 6, 10, 1, {6, 7, 8, 9, 0, 1}, 2, 1},
                    PageCase{"FourItemsRepeatOnOnePage", 6, 4, 0, {0, 1, 2, 3, 0, 1}, 1, 0}),
    testing::PrintToStringParamName());

// Two presses forward reach page 2, which starts at item 12, and one back gives page 1. Tab 0
// still showing item 0 first proves that the presses moved only the open tab.
TEST_F(ShopTest, PageButtonsStepThePageOfTheOpenTabOnly) {
    const std::vector<TabLayout> tabs{{6, 12}, {6, 18}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    Press(shop->PageSendBtnList[0].Get());
    Press(shop->PageSendBtnList[0].Get());
    EXPECT_EQ(Shown(shop), Items(1, {12, 13, 14, 15, 16, 17}));
    Press(shop->PageBackBtnList[0].Get());
    EXPECT_EQ(Shown(shop), Items(1, {6, 7, 8, 9, 10, 11}));
    shop->ChangeTabList(0);
    EXPECT_EQ(Shown(shop), Items(0, {0, 1, 2, 3, 4, 5}));
    shop->ChangeTabList(1);
    EXPECT_EQ(Shown(shop), Items(1, {6, 7, 8, 9, 10, 11})) << "each tab keeps its page";
}

// One finger stays down throughout, so a page has to change when the finger enters a dot, without
// waiting for a release. Each move is followed by a step so that the event system handles it
// before the check.
TEST_F(ShopTest, SlidingAFingerOverTheDotsSwitchesPages) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 18}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    // The touches aim at dot centres, so the dots must first be spread out to distinct places.
    LayOutDots(shop);
    const auto& dots = shop->Paging->DispToggleList();
    ASSERT_EQ(dots.size(), 3u);

    TouchDown(0, Center(dots[0]->GetGameObject()));
    Step();
    TouchMove(0, Center(dots[2]->GetGameObject()));
    Step();
    EXPECT_EQ(shop->PageID(1), 2) << "entering the third dot with a held finger";
    EXPECT_EQ(Shown(shop), Items(1, {12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(dots[2]->IsActive());
    EXPECT_FALSE(dots[0]->IsActive());
    TouchMove(0, Center(dots[1]->GetGameObject()));
    Step();
    EXPECT_EQ(shop->PageID(1), 1);
    // Lifting the finger over the dot it is already on must leave page 1 showing.
    TouchUp(0, Center(dots[1]->GetGameObject()));
    Step();
    EXPECT_EQ(Shown(shop), Items(1, {6, 7, 8, 9, 10, 11}));
}

// Calls the paging part directly with a page count and a page. Equal instance ids before and after
// mean that the same dot objects were kept and only the lit one changed.
TEST_F(ShopTest, TheSamePageCountKeepsTheDotsBuilt) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 6}};
    UIShop* shop = Make(tabs);
    PagingToggle* paging = shop->Paging.Get();
    engine::GameObject* stage = paging->ToggleStage.Get();

    paging->UpdatePaging(3, 0);
    std::vector<int> first;
    for (const auto& dot : paging->DispToggleList()) first.push_back(dot->GetInstanceID());
    paging->UpdatePaging(3, 2);
    Step();
    std::vector<int> second;
    for (const auto& dot : paging->DispToggleList()) second.push_back(dot->GetInstanceID());
    EXPECT_EQ(first, second);
    EXPECT_EQ(stage->GetTransform()->ChildCount(), 3);
    EXPECT_TRUE(paging->DispToggleList()[2]->IsActive());

    paging->UpdatePaging(2, -1); // -1 is the last of two pages
    // A frame passes before the children are counted, giving the replaced dots time to leave the
    // stage.
    Step();
    EXPECT_EQ(stage->GetTransform()->ChildCount(), 2) << "the old dots are gone";
    EXPECT_TRUE(paging->DispToggleList()[1]->IsActive());
    EXPECT_FALSE(paging->DispToggleList()[0]->IsActive());
    // The log carries the page as it was asked for, -1, and not the wrapped page 1.
    EXPECT_TRUE(HasLog("toggle : -1 / 2"));
}

// With no items there is nothing to divide by, so the page count, the wrapping and the drawing all
// have to cope with zero.
TEST_F(ShopTest, ATabWithoutPicturesHasNoPagesAndShowsNothing) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 0}};
    UIShop* shop = Make(tabs); // opens tab 1, which sells nothing
    EXPECT_EQ(shop->PageCount(1), 0);
    EXPECT_TRUE(shop->Paging->DispToggleList().empty());
    EXPECT_EQ(Shown(shop), std::vector<std::string>(6, "none"));
    shop->SetPageID(1, 3);
    shop->UpdateDisp();
    // Slot 2 on page 3 with 6 slots: 3 × 6 + 2 = 20.
    EXPECT_EQ(shop->GetItemID(1, 2, 3), 20) << "ids are not wrapped without items";
    EXPECT_EQ(Shown(shop), std::vector<std::string>(6, "none"));
}

struct TabCase {
    int tab;
    bool pageButtons;
};
// Gives names such as "Tab4", unique because each tab appears once in the table.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "Tab" << c.tab; }

class ShopTabs : public ShopTest, public testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabs, OpeningATabShowsOnlyItsPageAndPageButtonsBelowFour) {
    const std::vector<TabLayout> tabs(6, TabLayout{6, 12});
    UIShop* shop = Make(tabs);
    // Presses the tab's own button, which also checks that each button is wired to its tab. The
    // table leaves out tab 1, so the press is a real change from the tab open at the start.
    Press(shop->TabBtnList[static_cast<size_t>(GetParam().tab)].List[0].Get());
    EXPECT_EQ(shop->TabID(), GetParam().tab);
    for (size_t i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(shop->TabPageList[i]->ActiveSelf(), static_cast<int>(i) == GetParam().tab) << "page " << i;
    EXPECT_EQ(shop->PageBackBtnList[0]->GetGameObject()->ActiveSelf(), GetParam().pageButtons);
    EXPECT_EQ(shop->PageSendBtnList[0]->GetGameObject()->ActiveSelf(), GetParam().pageButtons);
}

// Tabs 3 and 4 sit on either side of the limit where the page buttons disappear.
INSTANTIATE_TEST_SUITE_P(Tabs, ShopTabs,
                         testing::Values(TabCase{0, true}, TabCase{3, true}, TabCase{4, false}, TabCase{5, false}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------- selection

TEST_F(ShopTest, OpensOnTabOneWithNothingSelected) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 12}};
    // Prices exist for every item, so the "----" below comes from the lack of a selection and not
    // from a missing row.
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    EXPECT_EQ(shop->TabID(), 1);
    EXPECT_TRUE(shop->TabPageList[1]->ActiveSelf());
    EXPECT_FALSE(shop->TabPageList[0]->ActiveSelf());
    EXPECT_FALSE(shop->isExistSelectData(1));
    EXPECT_EQ(BuyText(shop), "----");
    EXPECT_FALSE(BuyButton(shop)->IsActive());
    EXPECT_TRUE(Framed(shop).empty());
}

// Four items fill six slots, so slots 4 and 5 repeat items 0 and 1. Pressing slot 4 selects item 4
// mod 4 = 0, which frames slots 0 and 4 and shows the price 100 × (0 + 1). Item 3 appears once, so
// it gets a single frame.
TEST_F(ShopTest, ASelectionFramesEverySlotShowingThatItem) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 4}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    // The id is taken before the press and compared afterwards, since only a change of id reveals
    // that the sound was played.
    const int btnPush = PlayId(SE::BtnPush);
    PressSlot(shop, 4); // item 0 again
    EXPECT_EQ(Framed(shop), (std::vector<int>{0, 4}));
    EXPECT_NE(PlayId(SE::BtnPush), btnPush);
    EXPECT_EQ(BuyText(shop), "100");
    PressSlot(shop, 3);
    EXPECT_EQ(Framed(shop), (std::vector<int>{3}));
    EXPECT_EQ(BuyText(shop), "400");
}

// Ten items on page 1 fill the slots with 6, 7, 8, 9, 0, 1. The frame therefore moves to slot 4:
// the selection is matched by item, not by slot number.
TEST_F(ShopTest, TheSelectionFollowsItsItemAcrossPages) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 10}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    PressSlot(shop, 0); // item 0 on page 0
    Press(shop->PageSendBtnList[0].Get());
    EXPECT_EQ(Framed(shop), (std::vector<int>{4})) << "page 1 shows item 0 again in slot 4";
    EXPECT_EQ(BuyText(shop), "100") << "the buy button keeps the selected item";
}

TEST_F(ShopTest, EachTabKeepsItsOwnSelection) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 12}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    PressSlot(shop, 2);
    shop->ChangeTabList(0);
    EXPECT_EQ(BuyText(shop), "----");
    EXPECT_TRUE(Framed(shop).empty());
    shop->ChangeTabList(1);
    EXPECT_EQ(BuyText(shop), "300");
    EXPECT_EQ(Framed(shop), (std::vector<int>{2}));
    // Item 2 of tab 1 does not count as the tutorial item, while item 0, pressed next, does.
    EXPECT_FALSE(shop->IsSelectTutorialItem());
    PressSlot(shop, 0);
    EXPECT_TRUE(shop->IsSelectTutorialItem());
}

TEST_F(ShopTest, PreviewIsBuiltOncePerSelectedItemOnTheUiLayer) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 12}};
    PriceEverything(tabs);
    // The second argument gives each item its own preview prefab, named after the tab and item, so
    // a copy can be traced to its item.
    UIShop* shop = Make(tabs, true);
    EXPECT_EQ(shop->ViewingObj(), nullptr);
    PressSlot(shop, 1);
    engine::GameObject* preview = shop->ViewingObj();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Name(), shoptest::PreviewPrefab(1, 1));
    EXPECT_EQ(preview->GetTransform()->Parent(), shop->PreviewStage->GetTransform());
    // Checks the child, not the root: the layer has to be applied down the hierarchy, or the model
    // would stay on the default layer.
    EXPECT_EQ(Child(preview, "Model")->Layer(), 5);
    EXPECT_TRUE(preview->ActiveSelf());

    shop->UpdateDisp(); // a redraw of the same selection keeps the same copy
    EXPECT_EQ(shop->ViewingObj(), preview);

    PressSlot(shop, 3);
    // The replaced copy gets a frame to go before the stage's children are counted.
    Step();
    ASSERT_NE(shop->ViewingObj(), nullptr);
    EXPECT_EQ(shop->ViewingObj()->Name(), shoptest::PreviewPrefab(1, 3));
    EXPECT_EQ(shop->PreviewStage->GetTransform()->ChildCount(), 1) << "the old copy is destroyed";

    shop->ChangeTabList(0); // no selection there
    Step();
    EXPECT_EQ(shop->ViewingObj(), nullptr);
    EXPECT_EQ(shop->PreviewStage->GetTransform()->ChildCount(), 0);
    // The copy was destroyed on leaving, so this one is built anew from the selection that tab 1
    // remembered.
    shop->ChangeTabList(1);
    ASSERT_NE(shop->ViewingObj(), nullptr) << "coming back shows the tab's selection again";
    EXPECT_EQ(shop->ViewingObj()->Name(), shoptest::PreviewPrefab(1, 3));
}

// ---------------------------------------------------------------- buying

struct BuyCase {
    std::string name;
    float coins;
    // Applied to the unlock record before the shop is built.
    bool owned;
    // Without a row the item has no price, its lock is hidden and it cannot be bought.
    bool hasRow;
    bool bought;
    // Whether the buy button is lit once the item is selected but before it is pressed.
    bool litBefore;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class ShopBuy : public ShopTest, public testing::WithParamInterface<BuyCase> {};

// Item 2 of tab 1 costs 300 (when it has a row).
TEST_P(ShopBuy, BuysOnlyALockedAffordableItem) {
    const BuyCase& c = GetParam();
    // The header comes first, and row ids count from 1, so item 2 is the row with id 3 added
    // below.
    std::vector<std::vector<std::string>> rows{{"type", "id", "value"}, {"1", "1", "100"}, {"1", "2", "200"}};
    if (c.hasRow) rows.push_back({"1", "3", "300"});
    Rows(rows);
    // The unlock record counts items from 0, unlike the price rows.
    if (c.owned) User::ShopUnlockData::Unlock(1, 2);
    User::Data::Coin = c.coins;
    UIShop* shop = Make({{6, 6}, {6, 6}});
    PressSlot(shop, 2);
    EXPECT_EQ(BuyButton(shop)->IsActive(), c.litBefore);
    // An item without a row shows a price of 1.
    EXPECT_EQ(BuyText(shop), c.hasRow ? "300" : "1");
    // Compared as a difference, because the owned case starts with one entry already.
    const size_t unlocksBefore = User::ShopUnlockData::Id.size();
    const int btnPush = PlayId(SE::BtnPush);

    Press(BuyButton(shop)->Btn.Get());

    EXPECT_NE(PlayId(SE::BtnPush), btnPush) << "the press sounds either way";
    const float after = c.bought ? c.coins - 300.0f : c.coins;
    EXPECT_EQ(User::Data::Coin, after);
    EXPECT_EQ(User::ShopUnlockData::Id.size(), unlocksBefore + (c.bought ? 1u : 0u));
    // A missing row only looks like ownership on screen; the record must still say that the item
    // is not unlocked.
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(1, 2) == (c.bought || c.owned));
    // Dark in every case: a bought item is now owned, and the other cases were dark to begin with.
    EXPECT_FALSE(BuyButton(shop)->IsActive());
    EXPECT_EQ(Child(SlotOf(shop, 1, 2)->GetGameObject(), "Lock")->ActiveSelf(), c.hasRow && !c.bought && !c.owned);
    // The log uses the row id 3 for item 2 and cuts coins to whole numbers: 1000.5 before and
    // 700.5 after appear as 1000 and 700.
    const std::string log = "shop_unlock : item_type 1, item_id 3, is_unlocked " + std::string(c.bought ? "1" : "0") +
                            ", prevCoin " + std::to_string(static_cast<int>(c.coins)) + ", afterCoin " +
                            std::to_string(static_cast<int>(after));
    EXPECT_TRUE(HasLog(log)) << log;
    if (c.bought) {
        // Both records are on disk at once.
        EXPECT_EQ(engine::Prefs::GetFloat("User+Data_Coin", -1.0f), after);
        // The saved lists hold the item counted from 0, so item 2 is stored as "2" although its
        // row id is 3.
        EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Id_key"), "2");
        EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Type_key"), "1");
    }
}

// Exactly 300 coins must succeed and leave 0, while 299 must fail, which pins the comparison to
// "at least the price". The half coin in 1000.5 has to survive the purchase.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShopBuy,
    testing::Values(BuyCase{"CoinsEqualToThePrice", 300.0f, false, true, true, true},
                    BuyCase{"MoreCoinsThanThePrice", 1000.5f, false, true, true, true},
                    BuyCase{"OneCoinShort", 299.0f, false, true, false, false},
                    BuyCase{"AlreadyOwned", 1000.0f, true, true, false, false},
                    BuyCase{"NoShopRowCountsAsOwned", 1000.0f, false, false, false, false}),
    testing::PrintToStringParamName());

TEST_F(ShopTest, BuyingWithNothingSelectedBuysSlotZeroOfPageZero) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 12}};
    PriceEverything(tabs);
    // Enough for item 0 at 100, so the unchanged balance below cannot be put down to a lack of
    // coins.
    User::Data::Coin = 150.0f;
    UIShop* shop = Make(tabs);
    Press(shop->PageSendBtnList[0].Get()); // looking at page 1, nothing selected
    Press(BuyButton(shop)->Btn.Get());
    // Item 0, not the first item of the page shown; item 0 is the look every player has, so the
    // press buys nothing and costs nothing.
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(1, 6));
    EXPECT_TRUE(User::ShopUnlockData::Id.empty());
    EXPECT_EQ(User::Data::Coin, 150.0f);
    EXPECT_TRUE(shop->isExistSelectData(1));
    EXPECT_EQ(shop->_selectBtnID(), 0);
    EXPECT_EQ(shop->_selectPageID(), 0);
    EXPECT_EQ(BuyText(shop), "100");
    // Page 1 shows items 6 to 11, so the frame around item 0 can only be seen after going back.
    Press(shop->PageBackBtnList[0].Get());
    EXPECT_EQ(Framed(shop), (std::vector<int>{0}));
}

// The press selects slot 0 before the purchase is refused, and the display has to be redrawn on
// that path too: price 100 and a frame on slot 0.
TEST_F(ShopTest, AFailedBuyWithNothingSelectedStillShowsTheSelectionItMade) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 12}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    Press(BuyButton(shop)->Btn.Get()); // no coins
    EXPECT_TRUE(User::ShopUnlockData::Id.empty());
    EXPECT_EQ(BuyText(shop), "100");
    EXPECT_EQ(Framed(shop), (std::vector<int>{0}));
}

TEST_F(ShopTest, SlotsShowPricesAndLocksFromTheRecords) {
    // Three rows for four items: item 3 has none, and it falls back to a price of 1 with no lock.
    Rows({{"type", "id", "value"}, {"1", "1", "100"}, {"1", "2", "250"}, {"1", "3", "80"}});
    User::ShopUnlockData::Unlock(1, 1);
    UIShop* shop = Make({{6, 6}, {6, 4}});
    auto lockShown = [&](int slot) { return Child(SlotOf(shop, 1, slot)->GetGameObject(), "Lock")->ActiveSelf(); };
    auto price = [&](int slot) { return SlotOf(shop, 1, slot)->TextList[0]->GetText(); };
    EXPECT_FALSE(lockShown(0)) << "the first look is every player's";
    EXPECT_FALSE(lockShown(1)) << "owned";
    EXPECT_TRUE(lockShown(2));
    EXPECT_FALSE(lockShown(3)) << "no shop row";
    EXPECT_EQ(price(0), "100");
    EXPECT_EQ(price(1), "250");
    EXPECT_EQ(price(3), "1");
    EXPECT_TRUE(Child(SlotOf(shop, 1, 2)->GetGameObject(), "Tag")->ActiveSelf()) << "the price tag is shown";
}

// ---------------------------------------------------------------- free coins

class ShopCoins : public ShopTest {
protected:
    // The vibrator history is static and is cleared here so that pulse counts start from zero. The
    // effect manager needs its homing part assigned before a reward can send cash flying.
    void SetUp() override {
        ShopTest::SetUp();
        sdk::vibrator::DeviceVibrator::ResetStatics();
        auto* effects = engine::GameObject::Create("Effects");
        homing = effects->AddComponent<TQUL::Utils::TQParticleHoming>();
        auto* manager = effects->AddComponent<TQUL::Utils::TQEffectManager>();
        manager->_particleHoming = homing;
    }
    void TearDown() override {
        sdk::vibrator::DeviceVibrator::ResetStatics();
        ShopTest::TearDown();
    }
    // Belongs to the "Effects" object; the fixture only keeps a pointer to inspect it.
    TQUL::Utils::TQParticleHoming* homing = nullptr;
};

// The record and the saved value jump by 500 at once, while the label lags behind: it holds for 45
// frames at 60 a second, then climbs until about 3 seconds.
TEST_F(ShopCoins, CounterHoldsThreeQuartersOfASecondThenCountsUpToFiveHundredMore) {
    User::Data::Coin = 1200.0f;
    UIShop* shop = Make({{6, 6}, {6, 6}});
    const int coinSound = PlayId(SE::Coin);
    Press(shop->AdsBtnList[0].Get());
    EXPECT_EQ(User::Data::Coin, 1700.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), 1700.0f) << "saved at once";

    for (int frame = 1; frame <= 45; ++frame) { // 0.75 s
        Step();
        ASSERT_EQ(shop->CoinText->GetText(), "1200") << "frame " << frame;
    }
    EXPECT_EQ(PlayId(SE::Coin), coinSound) << "silent while the counter holds";
    Step();
    const int counted = std::stoi(shop->CoinText->GetText());
    EXPECT_GT(counted, 1200);
    // The upper bound makes sure the first visible step is a small one and not a leap to the final
    // amount.
    EXPECT_LT(counted, 1250);
    const int firstCoinSound = PlayId(SE::Coin);
    EXPECT_NE(firstCoinSound, coinSound);

    int previous = counted;
    // Frame 46 was stepped above, so the loop starts at 47; 180 frames make 3 seconds. Each
    // reading must be no lower than the one before.
    for (int frame = 47; frame <= 180; ++frame) { // to 3 s
        Step();
        const int now = std::stoi(shop->CoinText->GetText());
        ASSERT_GE(now, previous) << "frame " << frame;
        previous = now;
    }
    // Summed frame times reach 3 s a hair late, so the last step lands one frame after.
    EXPECT_GE(previous, 1699);
    Step();
    EXPECT_EQ(shop->CoinText->GetText(), "1700");
    EXPECT_EQ(PlayId(SE::Coin), firstCoinSound) << "the coin sound plays once";
}

// The reward brings 500 coins and item 1 costs 200, leaving 300. The purchase falls one second
// into the count-up, and the label must drop the animation and show the balance. The 150 frames
// cover another 2.5 seconds, past the point where the count-up would have ended, so a leftover
// animation would overwrite the label and be caught.
TEST_F(ShopCoins, BuyingDuringTheCountUpShowsTheCoinsLeft) {
    const std::vector<TabLayout> tabs{{6, 6}, {6, 6}};
    PriceEverything(tabs);
    UIShop* shop = Make(tabs);
    Press(shop->AdsBtnList[0].Get());
    StepSeconds(1.0);
    PressSlot(shop, 1); // 200
    Press(BuyButton(shop)->Btn.Get());
    EXPECT_EQ(User::Data::Coin, 300.0f);
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        ASSERT_EQ(shop->CoinText->GetText(), "300") << "frame " << frame;
    }
}

TEST_F(ShopCoins, CashFliesFromTheButtonToTheCoinLabel) {
    UIShop* shop = Make({{6, 6}, {6, 6}});
    Press(shop->AdsBtnList[0].Get());
    // A few frames let the effect start, so that particles exist when they are counted.
    Step(3);
    // Entry 1 of the end points is the coin label and entry 0 the free-coin button, so cash runs
    // from 0 to 1.
    EXPECT_EQ(homing->_target.Get(), shop->CoinHormingPosList[1].Get());
    EXPECT_EQ(homing->_start.Get(), shop->CoinHormingPosList[0].Get());
    EXPECT_GT(homing->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0);
}

// The first wait outlasts the whole two-second buzz, so an empty history means that nothing was
// sent. It also means the 20 pulses counted later, 2 s at one every 0.1 s, all come from the
// second press.
TEST_F(ShopCoins, CoinRewardBuzzesOnlyWithVibrationOn) {
    UIShop* shop = Make({{6, 6}, {6, 6}});
    User::Data::IsVibrationActive = false;
    Press(shop->AdsBtnList[0].Get());
    StepSeconds(2.5);
    EXPECT_TRUE(sdk::vibrator::DeviceVibrator::History().empty());

    User::Data::IsVibrationActive = true;
    Press(shop->AdsBtnList[0].Get());
    StepSeconds(2.5);
    const auto pulses = sdk::vibrator::DeviceVibrator::History();
    EXPECT_EQ(pulses.size(), 20u) << "a tick every 0.1 s for 2 s";
    for (const auto& p : pulses) EXPECT_EQ(p.milliseconds, 20);
}

// No frame is stepped before the presses, so the button must be wired by the time Build returns.
// Two presses add 2 × 1000 to the 5 coins.
TEST_F(ShopTest, AddCoinButtonAddsItsValueAndSaves) {
    AddCoinButton* add = nullptr;
    engine::World::Build([&] {
        engine::Button* button = shoptest::MakeButton(canvas->GetTransform(), "Add", {100, 100});
        add = button->GetGameObject()->AddComponent<AddCoinButton>();
        add->_button = button;
        add->_value = 1000;
    });
    User::Data::Coin = 5.0f;
    add->_button->Press();
    add->_button->Press();
    EXPECT_EQ(User::Data::Coin, 2005.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), 2005.0f);
}

// ---------------------------------------------------------------- leaving

TEST_F(ShopTest, HomeButtonSwapsTheRegistryShopForTheGarden) {
    engine::Prefab::Register("TestShop", [](engine::Transform* parent) {
        return shoptest::BuildShop(parent, {{6, 6}, {6, 12}})->GetGameObject();
    });
    engine::Prefab::Register("TestGarden", [](engine::Transform* parent) {
        return shoptest::Rect(parent, "Garden", {540, 960}, {1080, 1920});
    });
    UIManager* registry = nullptr;
    engine::World::Build([&] {
        // The parts hang under an inactive parent, so the template shop and garden are not live
        // screens themselves.
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        UIManager::Parts parts;
        parts.UICanvas = canvas;
        parts.UIStage = shoptest::Rect(canvas->GetTransform(), "Stage", {540, 960}, {1080, 1920});
        parts.UIShop = engine::Prefab::Instantiate("TestShop", templates->GetTransform());
        parts.UIGarden = engine::Prefab::Instantiate("TestGarden", templates->GetTransform());
        registry = engine::GameObject::Create("Registry")->AddComponent<UIManager>();
        registry->SetParts(parts);
    });
    engine::GameObject* shopObject = registry->setUI(UIList::Shop);
    ASSERT_NE(shopObject, nullptr);
    // The shop gets its first frame before its instance and preview position are read.
    Step();
    UIShop* shop = shopObject->GetComponent<UIShop>();
    EXPECT_EQ(UIShop::Inst(), shop);
    // 1920 / 6 = 320 units up, with a depth of 300.
    EXPECT_EQ(shop->PreviewRoot->GetTransform()->LocalPosition(), glm::vec3(0.0f, 1920.0f / 6.0f, 300.0f))
        << "a sixth of the registry's canvas height up";
    const int btnPush = PlayId(SE::BtnPush);

    Press(shop->HomeButton.Get());
    // The swap is checked after a frame, by which time the old shop must be gone from both the
    // registry and its own static instance.
    Step();
    EXPECT_FALSE(registry->CheckInstance(UIList::Shop));
    EXPECT_EQ(UIShop::Inst(), nullptr);
    ASSERT_TRUE(registry->CheckInstance(UIList::Garden));
    // The garden has to sit on the registry's stage, not under the inactive templates object it
    // was copied from.
    EXPECT_EQ(registry->GetInstance(UIList::Garden)->GetTransform()->Parent(), registry->_Stage()->GetTransform());
    EXPECT_NE(PlayId(SE::BtnPush), btnPush);
}

} // namespace
