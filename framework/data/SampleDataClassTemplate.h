#pragma once
#include <map>
#include <string>
#include <vector>
#include "framework/loader/IBaseMasterData.h"

// The template for new record types: a level and its cost.
class SampleDataClassTemplate : public TQUL::Loader::IBaseMasterData {
public:
    float lv = 0.0f;
    float cost = 0.0f;

    // Class-wide tables; reset between tests.
    static std::vector<SampleDataClassTemplate> AllData;               // file order
    static inline const std::string Path = "MasterData/sampleData";
    static std::map<std::string, int> Column;                          // header name -> index
    static std::map<float, SampleDataClassTemplate> FormattedData;     // by lv

    // The first row while Column is empty is the header: it fills Column and this record keeps
    // its initial values. Reads columns "lv" and "cost".
    void Input(const std::vector<std::string>& data) override;

    // Indexes every record of AllData by lv, the header row's record included (under lv 0 until
    // a row with lv 0 replaces it); a later record with the same lv wins.
    static void FormatData();

    static void ResetStatics();
};
