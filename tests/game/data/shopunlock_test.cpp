/*
 * Checks whether the player can afford a shop item that is still locked. Each case fills the
 * coins, the shop table and the two unlock lists, then asks HasUnlockItem. Shop rows count ids
 * from 1 and unlocks from 0, and the cases pin that shift. A last test fills the table from CSV
 * text, header included.
 */
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "framework/data/MasterShopData.h"
#include "framework/loader/CSVLoader.h"
#include "game/data/User.h"
#include "support/EngineTest.h"

namespace shopunlocktest {

struct Item {
    int type;
    int id; // 1-based, as in the shop file
    int value;
};

struct UnlockCase {
    std::string name;
    float coin;
    std::vector<Item> items;
    std::vector<std::pair<int, int>> unlocked; // (type, 0-based id)
    bool expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class HasUnlockItem : public cstest::EngineTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(HasUnlockItem, FindsAnAffordableItemThatIsStillLocked) {
    const UnlockCase& c = GetParam();
    User::Data::Coin = c.coin;
    for (const Item& item : c.items) {
        MasterShopData row;
        row.type = item.type;
        row.id = item.id;
        row.value = item.value;
        MasterShopData::AllData.push_back(row);
    }
    // One push to each list per unlock keeps a type and its id at the same index.
    for (const auto& [type, id] : c.unlocked) {
        User::ShopUnlockData::Type.push_back(static_cast<float>(type));
        User::ShopUnlockData::Id.push_back(static_cast<float>(id));
    }
    EXPECT_EQ(User::ShopUnlockData::HasUnlockItem(), c.expected);
}

// In LaterRowQualifies, 150 coins meet three rows: the first is unlocked as (1, 0), the second
// costs 900, and the third costs exactly 150, which is enough, so the answer is true.
INSTANTIATE_TEST_SUITE_P(
    User, HasUnlockItem,
    ::testing::Values(
        UnlockCase{"NoShopRows", 1000.0f, {}, {}, false},
        UnlockCase{"AffordableAndLocked", 100.0f, {{1, 1, 100}}, {}, true},
        UnlockCase{"PriceAboveCoins", 99.0f, {{1, 1, 100}}, {}, false},
        UnlockCase{"UnlockedUnderItsZeroBasedId", 500.0f, {{1, 1, 100}, {2, 3, 100}}, {{1, 0}, {2, 2}}, false},
        // An unlock recorded under the row's own 1-based id is a different item.
        UnlockCase{"UnlockUnderTheOneBasedIdDoesNotCount", 500.0f, {{1, 1, 100}}, {{1, 1}}, true},
        UnlockCase{"SameIdOfAnotherTypeDoesNotCount", 500.0f, {{2, 1, 100}}, {{1, 0}}, true},
        UnlockCase{"LaterRowQualifies", 150.0f, {{1, 1, 100}, {1, 2, 900}, {1, 3, 150}}, {{1, 0}}, true},
        UnlockCase{"OnlyTheUnaffordableOneIsLocked", 150.0f, {{1, 1, 100}, {1, 2, 900}}, {{1, 0}}, false}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

using ShopHeader = cstest::EngineTest;

TEST_F(ShopHeader, TheHeaderRowsRecordIsNoItem) {
    // Read as the loader does, without formatting: the header row's record (type 1, id 1, price 1)
    // is still first in the table.
    for (const auto& row : TQUL::Loader::CSVLoader::ReadLine("type,id,value\n2,1,500\n")) {
        MasterShopData record;
        record.Input(row);
        MasterShopData::AllData.push_back(record);
    }
    ASSERT_EQ(MasterShopData::AllData.size(), 2u);
    // 10 coins would cover the header record's price of 1, so false shows that it is passed over.
    // 500 coins then exactly meet the price of the real item.
    User::Data::Coin = 10.0f;
    EXPECT_FALSE(User::ShopUnlockData::HasUnlockItem());
    User::Data::Coin = 500.0f;
    EXPECT_TRUE(User::ShopUnlockData::HasUnlockItem());
}

} // namespace shopunlocktest
