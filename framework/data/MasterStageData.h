#pragma once
#include <map>
#include <string>
#include <vector>
#include "framework/loader/IBaseMasterData.h"
#include "utils/util/Util.h"

// A stage's master row: its look, the locked objects of each kind and the rakes it offers.
class MasterStageData : public TQUL::Loader::IBaseMasterData {
public:
    int id = 1;
    Util::LockData lock_brush;
    Util::LockData lock_rock;
    Util::LockData lock_tree;
    Util::LockData lock_other;
    std::vector<int> rake_type;
    std::vector<int> rake_use_count;
    std::map<int, int> RakeUseData; // rake type -> use count
    int action_limit_brush = 999;
    int bg_type = 1;
    int particle_type = 1;

    // Class-wide tables; reset between tests.
    static std::vector<MasterStageData> AllData;               // file order
    static inline const std::string Path = "MasterData/data_stage";
    static std::map<std::string, int> Column;                  // header name -> index
    static std::map<float, MasterStageData> FormattedData;     // by id

    // The first row while Column is empty is the header: it fills Column and this record keeps
    // its initial values. The lock columns and "rake_type" / "rake_use_count" are lists of
    // integers between ';'. Each rake type is paired with the count at the same index; a rake
    // type listed twice throws, and one without a count is left out of RakeUseData with the
    // error log line "rake_use_count data is null".
    void Input(const std::vector<std::string>& data) override;

    // Indexes every record of AllData by id, the header row's record included (under id 1 until
    // a row with id 1 replaces it); a later record with the same id wins.
    static void FormatData();
    // The record stored under id, else a new record.
    static MasterStageData Factory(int id);
    // Integers between ';', empty pieces skipped; a piece that does not parse throws.
    static std::vector<int> SplitSemiColonData(const std::string& semiColonData);

    static void ResetStatics();
};
