/*
 * Checks the exact text of save keys, each row pairing a built key with its expected string.
 * Existing saves can be found again only while these strings stay the same.
 */
#include <string>
#include <gtest/gtest.h>
#include "framework/shell/SaveDataKey.h"

namespace savedatakeytest {

using Key = TQAppDefine::SaveDataKey;
using FT = TQAppDefine::FacilityType;

// The key is built while the table is filled; the name just labels a failing row.
struct KeyCase {
    const char* name;
    std::string key;
    std::string expected;
};

TEST(SaveDataKey, BuildsEveryKeyForm) {
    // A stage key is "StageID", the number and the data name, with facility and floor or admin id
    // added when given. Negative stages keep their sign, a facility value without a name is
    // written as its number (9), and an added suffix is joined with no separator: "X" gives
    // "FacilityDataX".
    const KeyCase cases[] = {
        {"GameMoneyData", Key::GameMoneyData(3), "StageID3_GameMoneyData"},
        {"FacilityData", Key::FacilityData(12), "StageID12_FacilityData"},
        {"AdminData", Key::AdminData(0), "StageID0_AdminData"},
        {"StageAdminData", Key::StageAdminData(1), "StageID1_StageAdminData"},
        {"StageData", Key::StageData(2), "StageID2_StageData"},
        {"TutorialData", Key::TutorialData(-1), "StageID-1_TutorialData"},
        {"GameMoneyFloor", Key::GameMoneyData(3, FT::Sell, 2), "StageID3_GameMoneyData_Sell_FloorID2"},
        {"FacilityFloor", Key::FacilityData(4, FT::Transport, 0), "StageID4_FacilityData_Transport_FloorID0"},
        {"AdminOfFacility", Key::AdminData(5, FT::Mine, 7), "StageID5_AdminData_Mine_AdminID7"},
        {"EmptyFacility", Key::FacilityData(1, FT::Empty, 1), "StageID1_FacilityData_Empty_FloorID1"},
        {"UnnamedFacilityByNumber", Key::FacilityData(1, static_cast<FT>(9), 1), "StageID1_FacilityData_9_FloorID1"},
        {"GameMoneyAddKey", Key::GameMoneyData(6, std::string("_extra")), "StageID6_GameMoneyData_extra"},
        {"FacilityAddKey", Key::FacilityData(6, std::string("X")), "StageID6_FacilityDataX"},
        {"AdminAddKey", Key::AdminData(6, std::string("")), "StageID6_AdminData"},
        {"ItemData", Key::ItemData, "ItemData"},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(c.key, c.expected) << c.name;
}

} // namespace savedatakeytest
