/*
 * Completes the key type that TQAppDefine only declares, as stateless functions returning a new
 * string per call, so the same arguments give the same key on save and on load.
 */
#pragma once
#include <string>
#include "framework/shell/FacilityType.h"
#include "framework/shell/TQAppDefine.h"

// Store keys for the framework's per-stage saved data, e.g. "StageID3_FacilityData_Sell_FloorID2".
struct TQAppDefine::SaveDataKey {
    // Carries no stage number, so the text is the same whichever stage is running.
    static constexpr const char* ItemData = "ItemData";

    static std::string GameMoneyData(int stageID);
    static std::string FacilityData(int stageID);
    static std::string AdminData(int stageID);
    static std::string StageAdminData(int stageID);
    static std::string StageData(int stageID);
    static std::string TutorialData(int stageID);

    static std::string GameMoneyData(int stageID, FacilityType facilityType, int floorID);
    static std::string FacilityData(int stageID, FacilityType facilityType, int floorID);
    // Ends in "_AdminID" plus the number, where the two overloads above use "_FloorID".
    static std::string AdminData(int stageID, FacilityType facilityType, int adminID);

    // The one-argument key with addKey appended.
    static std::string GameMoneyData(int stageID, const std::string& addKey);
    static std::string FacilityData(int stageID, const std::string& addKey);
    static std::string AdminData(int stageID, const std::string& addKey);
};
