/*
 * Builds the text keys for per-stage saved data by joining parts in a fixed order: a stage prefix,
 * then either a facility name with a floor or admin number, or a free suffix. The longer overloads
 * start from the one-argument key, so a change there carries into the keys built on it. These
 * texts identify stored entries, so altering any piece leaves data saved under the old text
 * unfound.
 */
#include "framework/shell/SaveDataKey.h"

namespace {

std::string StageKey(int stageID, const char* what) { return "StageID" + std::to_string(stageID) + "_" + what; }

std::string Facility(TQAppDefine::FacilityType type) { return "_" + TQUL::Utils::FacilityTypeName(type); }

} // namespace

std::string TQUL::Utils::FacilityTypeName(TQAppDefine::FacilityType type) {
    switch (type) {
    case TQAppDefine::FacilityType::Empty: return "Empty";
    case TQAppDefine::FacilityType::Sell: return "Sell";
    case TQAppDefine::FacilityType::Transport: return "Transport";
    case TQAppDefine::FacilityType::Mine: return "Mine";
    }
    // A value without a case above gives its number, so 9 becomes "9" and still makes a distinct
    // key.
    return std::to_string(static_cast<int>(type));
}

using Key = TQAppDefine::SaveDataKey;

std::string Key::GameMoneyData(int stageID) { return StageKey(stageID, "GameMoneyData"); }
std::string Key::FacilityData(int stageID) { return StageKey(stageID, "FacilityData"); }
std::string Key::AdminData(int stageID) { return StageKey(stageID, "AdminData"); }
std::string Key::StageAdminData(int stageID) { return StageKey(stageID, "StageAdminData"); }
std::string Key::StageData(int stageID) { return StageKey(stageID, "StageData"); }
std::string Key::TutorialData(int stageID) { return StageKey(stageID, "TutorialData"); }

// Stage 3, Mine, floor 2 gives "StageID3_GameMoneyData_Mine_FloorID2".
std::string Key::GameMoneyData(int stageID, FacilityType facilityType, int floorID) {
    return GameMoneyData(stageID) + Facility(facilityType) + "_FloorID" + std::to_string(floorID);
}
std::string Key::FacilityData(int stageID, FacilityType facilityType, int floorID) {
    return FacilityData(stageID) + Facility(facilityType) + "_FloorID" + std::to_string(floorID);
}
std::string Key::AdminData(int stageID, FacilityType facilityType, int adminID) {
    return AdminData(stageID) + Facility(facilityType) + "_AdminID" + std::to_string(adminID);
}

// No separator is put before addKey: "_x" gives "StageID3_GameMoneyData_x", but "x" gives
// "StageID3_GameMoneyDatax".
std::string Key::GameMoneyData(int stageID, const std::string& addKey) { return GameMoneyData(stageID) + addKey; }
std::string Key::FacilityData(int stageID, const std::string& addKey) { return FacilityData(stageID) + addKey; }
std::string Key::AdminData(int stageID, const std::string& addKey) { return AdminData(stageID) + addKey; }
