// What the player owns and uses: every tab's first look comes free and is in use until another
// is chosen; only owned looks can be chosen; the capsule machine's turn.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/prefs/Prefs.h"
#include "game/data/User.h"
#include "game/ui/capsule/CapsuleTurn.h"
#include "game/ui/shop/SkinChoice.h"
#include "game/ui/shop/ShopFixture.h"

namespace {

using shoptest::ShopTest;
using shoptest::TabLayout;

// Tab 0 has 6 looks on one page, and tab 1 has 12 on two pages of 6. Look 8 of tab 1 is therefore
// on page 1 (counted from 0), in slot 8 - 6 = 2.
const std::vector<TabLayout> kTabs{{6, 6}, {6, 12}};

// ---------------------------------------------------------------- owning and using

TEST_F(ShopTest, ANewPlayerOwnsAndUsesEachTabsFirstLookOnly) {
    // Prices have to be set before the checks, because the cheapest look for sale is found by
    // comparing them.
    PriceEverything(kTabs);
    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_TRUE(SkinChoice::IsOwned(tab, SkinChoice::DEFAULT_ID)) << "tab " << tab;
        EXPECT_EQ(SkinChoice::InUse(tab), SkinChoice::DEFAULT_ID) << "tab " << tab;
        for (int id = 1; id < kTabs[static_cast<size_t>(tab)].items; ++id)
            EXPECT_FALSE(SkinChoice::IsOwned(tab, id)) << "tab " << tab << " item " << id;
    }
    // All but the first looks are for sale; the cheapest is the second look of tab 0.
    EXPECT_EQ(SkinChoice::NotOwned().size(), 5u + 11u);
    const auto cheapest = SkinChoice::CheapestNotOwned();
    // A fatal check, since the lines below read through the optional result and must not run when
    // it is empty.
    ASSERT_TRUE(cheapest);
    EXPECT_EQ(cheapest->type, 0);
    EXPECT_EQ(cheapest->id, 1);
    EXPECT_EQ(cheapest->price, 200);
}

struct UseCase {
    std::string name;
    int tab, id;
    bool unlockFirst;
    bool accepted;
    std::string stored; // "User+ShopUnlockData_Use_key" afterwards ("" when nothing was written)
};
// googletest finds this overload by argument-dependent lookup, and PrintToStringParamName turns
// its output into the test's name. Case names must therefore be unique and hold only letters,
// digits and underscores.
void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class SkinUse : public ShopTest, public testing::WithParamInterface<UseCase> {};

TEST_P(SkinUse, OnlyAnOwnedLookIsPutInUseAndTheChoiceIsSaved) {
    const UseCase& c = GetParam();
    PriceEverything(kTabs);
    // Unlocking comes before Use, which checks ownership at the moment of the call.
    if (c.unlockFirst) User::ShopUnlockData::Unlock(c.tab, c.id);
    EXPECT_EQ(SkinChoice::Use(c.tab, c.id), c.accepted);
    // A refused choice leaves the tab on its first look, so the expected id depends on acceptance
    // and not just on the id asked for.
    EXPECT_EQ(SkinChoice::InUse(c.tab), c.accepted ? c.id : SkinChoice::DEFAULT_ID);
    EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Use_key"), c.stored);
}

// The stored text has one number per tab, up to the highest tab chosen so far. Choosing look 5 on
// tab 1 fills in tab 0 and gives "0,5", while choosing look 2 on tab 0 gives just "2".
INSTANTIATE_TEST_SUITE_P(
    Choices, SkinUse,
    testing::Values(UseCase{"BoughtLookOfTabOne", 1, 5, true, true, "0,5"}, // tab 0 keeps its first look
                    UseCase{"BoughtLookOfTabZero", 0, 2, true, true, "2"},
                    UseCase{"TheFirstLookNeedsNoPurchase", 1, 0, false, true, "0,0"},
                    UseCase{"ALookNotBought", 1, 5, false, false, ""},
                    UseCase{"ANegativeTab", -1, 0, false, false, ""}),
    testing::PrintToStringParamName());

TEST_F(ShopTest, AChoiceNoLongerOwnedFallsBackToTheFirstLook) {
    PriceEverything(kTabs);
    // Writes the list directly, bypassing the ownership check in SkinChoice::Use, to get a state
    // that Use itself would refuse.
    User::ShopUnlockData::Use = {0.0f, 7.0f}; // as a damaged or hand-edited store might hold
    EXPECT_EQ(SkinChoice::InUse(1), SkinChoice::DEFAULT_ID);
    // The stored 7 was not erased by the earlier read: once the look is owned, the same value
    // counts again. Ownership is judged on reading.
    User::ShopUnlockData::Unlock(1, 7);
    EXPECT_EQ(SkinChoice::InUse(1), 7);
    // Look ids are whole numbers, so 2.5 names no look. Neither 2 nor 3 is unlocked on this tab
    // either.
    User::ShopUnlockData::Use = {0.0f, 2.5f};
    EXPECT_EQ(SkinChoice::InUse(1), SkinChoice::DEFAULT_ID);
}

// ---------------------------------------------------------------- the shop's use button

TEST_F(ShopTest, ThePlayersShopOpensOnTheLookInUseAndItsUseButtonChoosesOwnedLooks) {
    PriceEverything(kTabs);
    // Ownership and choice are set before the shop is made, because it picks its opening page and
    // selected slot from them.
    User::ShopUnlockData::Unlock(1, 8);
    User::ShopUnlockData::Use = {0.0f, 8.0f};
    User::Data::Coin = 250.0f;
    UIShop* shop = Make(kTabs, false, true);
    BtnOnOff* use = shop->UseBtnList[0].Get();
    // Tab 1 opens on page 1, item 8 selected and marked in use; owned, so USE shows, dark.
    EXPECT_EQ(shop->PageID(1), 1);
    EXPECT_EQ(Framed(shop), (std::vector<int>{2}));
    EXPECT_TRUE(Child(SlotOf(shop, 1, 2)->GetGameObject(), "InUse")->ActiveSelf());
    EXPECT_TRUE(use->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(use->IsActive());
    EXPECT_FALSE(BuyButton(shop)->GetGameObject()->ActiveSelf());

    // A locked look: BUY instead of USE, and USE cannot choose it.
    PressSlot(shop, 3); // item 9, 1000 coins
    EXPECT_TRUE(BuyButton(shop)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(use->GetGameObject()->ActiveSelf());
    // Called directly because the button is hidden now. The refusal has to come from the method
    // itself and not from the button being out of reach.
    shop->UseSelected();
    EXPECT_EQ(SkinChoice::InUse(1), 8);

    // The first look is owned from the start; choosing it moves the mark.
    Press(shop->PageBackBtnList[0].Get());
    // After paging back to page 0, slot 0 is look 0. The same slot on page 1 would be look 6.
    PressSlot(shop, 0);
    EXPECT_TRUE(use->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(use->IsActive()) << "an owned look not in use can be chosen";
    Press(use->Btn.Get());
    EXPECT_EQ(SkinChoice::InUse(1), 0);
    // Both tabs are written: tab 0 was never changed, and the 8 of tab 1 is replaced by 0.
    EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Use_key"), "0,0");
    EXPECT_TRUE(Child(SlotOf(shop, 1, 0)->GetGameObject(), "InUse")->ActiveSelf());
    EXPECT_FALSE(use->IsActive());
    EXPECT_EQ(User::Data::Coin, 250.0f) << "choosing costs nothing";
}

TEST_F(ShopTest, BuyingTheFirstLookChargesNothing) {
    PriceEverything(kTabs);
    User::Data::Coin = 500.0f;
    UIShop* shop = Make(kTabs);
    PressSlot(shop, 0);
    Press(BuyButton(shop)->Btn.Get());
    EXPECT_EQ(User::Data::Coin, 500.0f);
    // Look 0 counts as owned without an entry in the unlock lists, so buying it must not add one.
    EXPECT_TRUE(User::ShopUnlockData::Id.empty());
    EXPECT_FALSE(Child(SlotOf(shop, 1, 0)->GetGameObject(), "Lock")->ActiveSelf());
}

// ---------------------------------------------------------------- the capsule machine

int PickLast(int n) { return n - 1; }
// A pick receives the number of prizes n and returns an index, valid from 0 to n - 1. This one is
// past the end for every n.
int PickOutside(int n) { return n + 3; }

TEST_F(ShopTest, ACapsuleTurnWithTooFewCoinsChangesNothing) {
    PriceEverything(kTabs);
    User::Data::Coin = CapsuleTurn::COST - 1;
    const auto r = CapsuleTurn::Turn(PickLast);
    EXPECT_EQ(r.outcome, CapsuleTurn::Outcome::TooFewCoins);
    EXPECT_EQ(User::Data::Coin, CapsuleTurn::COST - 1);
    EXPECT_TRUE(User::ShopUnlockData::Id.empty());
    // The key is still missing, so a refused turn does not even save the unchanged balance.
    EXPECT_FALSE(engine::Prefs::HasKey("User+Data_Coin"));
}

TEST_F(ShopTest, ACapsuleTurnGivesALookNotOwnedAndSavesBoth) {
    PriceEverything(kTabs);
    User::ShopUnlockData::Unlock(1, 11); // the last look is owned: the last pick is the one before
    User::Data::Coin = CapsuleTurn::COST + 50;
    // With look 11 owned, 5 + 10 = 15 prizes remain, listed tab by tab in id order. PickLast
    // returns 14, which is look 10 of tab 1.
    const auto r = CapsuleTurn::Turn(PickLast);
    ASSERT_EQ(r.outcome, CapsuleTurn::Outcome::Prize);
    EXPECT_EQ(r.item.type, 1);
    EXPECT_EQ(r.item.id, 10);
    EXPECT_EQ(User::Data::Coin, 50.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("User+Data_Coin", -1.0f), 50.0f);
    // The type and id lists run in parallel: position 0 of both describes the unlock (1, 11) and
    // position 1 the prize (1, 10). They must grow together.
    EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Type_key"), "1,1");
    EXPECT_EQ(engine::Prefs::GetString("User+ShopUnlockData_Id_key"), "11,10");
    EXPECT_TRUE(SkinChoice::IsOwned(1, 10));
    EXPECT_EQ(SkinChoice::InUse(1), SkinChoice::DEFAULT_ID) << "a prize is owned, not put on";
}

TEST_F(ShopTest, ACapsuleTurnWithEveryLookOwnedGivesTheCoinsBack) {
    PriceEverything(kTabs);
    for (const auto& item : SkinChoice::NotOwned()) User::ShopUnlockData::Unlock(item.type, item.id);
    // Taken after the loop has unlocked the 16 looks for sale, so a later difference could come
    // only from the turn.
    const size_t unlocks = User::ShopUnlockData::Id.size();
    User::Data::Coin = 1000.0f;
    // With no prizes PickLast would return -1, so this turn has to end without using a pick.
    const auto r = CapsuleTurn::Turn(PickLast);
    EXPECT_EQ(r.outcome, CapsuleTurn::Outcome::AllOwned);
    EXPECT_EQ(User::Data::Coin, 1000.0f);
    EXPECT_EQ(User::ShopUnlockData::Id.size(), unlocks);
}

TEST_F(ShopTest, ACapsulePickOutsideThePrizesGivesTheFirstWithAWarning) {
    PriceEverything(kTabs);
    // Exactly the price is enough for a turn and leaves 0.
    User::Data::Coin = CapsuleTurn::COST;
    // There are 16 prizes, so the pick is 19, outside 0 to 15. The turn still pays out, with index
    // 0: look 1 of tab 0.
    const auto r = CapsuleTurn::Turn(PickOutside);
    ASSERT_EQ(r.outcome, CapsuleTurn::Outcome::Prize);
    EXPECT_EQ(r.item.type, 0);
    EXPECT_EQ(r.item.id, 1);
    EXPECT_EQ(User::Data::Coin, 0.0f);
}

} // namespace
