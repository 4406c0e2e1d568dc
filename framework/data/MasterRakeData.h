#pragma once
#include <map>
#include <string>
#include <vector>
#include "framework/loader/IBaseMasterData.h"

// A rake's master row.
class MasterRakeData : public TQUL::Loader::IBaseMasterData {
public:
    std::string RawData;        // the row's id, name, angle_type and draw_threshold, joined by ','
    int id = 0;                 // 1-based in the file
    std::string name;
    int angle_type = 0;
    float draw_threshold = 2.5f;

    // Class-wide tables; reset between tests.
    static std::vector<MasterRakeData> AllData;                       // file order
    static inline const std::string Path = "MasterData/data_rake";
    static std::map<std::string, int> Column;                         // header name -> index
    static std::map<int, MasterRakeData> FormattedData;               // by id
    static std::map<int, std::vector<MasterRakeData>> DCProgressLot;  // nothing fills it

    // The first row while Column is empty is the header: it fills Column and this record keeps
    // its initial values. Reads columns "id", "name", "angle_type" and "draw_threshold".
    void Input(const std::vector<std::string>& data) override;

    // Drops the header row's record from AllData (once; a second call drops nothing), then
    // indexes every record by id; a later record with the same id wins.
    static void FormatData();
    // The record stored under id + 1 (callers count from 0), else a new record.
    static MasterRakeData Factory(int id);
    // Appends the numbers between ';' to dataList, empty pieces skipped. A piece that does not
    // parse throws, and then nothing is appended.
    static void ParseCSVData(std::vector<int>& dataList, const std::string& Text);
    static void ParseCSVData(std::vector<float>& dataList, const std::string& Text);

    // The rake stage chosen for a stage number: stages count up from 1 at stage 3 (two out of
    // every three stages advance), and from 20 on they cycle through 11 to 20.
    static int CulcStageID(int stageID);

    static void ResetStatics();

private:
    bool _isHeader = false;
};
