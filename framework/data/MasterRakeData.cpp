/*
 * Parses rake rows into records, indexes them by id and maps stage numbers to rake stages. Input
 * depends on Column, which the first row fills, so rows must arrive header first. Once AllData
 * holds the records, FormatData copies them into FormattedData, and only then can Factory find
 * them.
 */
#include "framework/data/MasterRakeData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include "engine/core/Debug.h"
#include "framework/loader/MasterDataField.h"
#include "engine/core/Statics.h"

using TQUL::Loader::MasterDataField;

std::vector<MasterRakeData> MasterRakeData::AllData;
std::map<std::string, int> MasterRakeData::Column;
std::map<int, MasterRakeData> MasterRakeData::FormattedData;
std::map<int, std::vector<MasterRakeData>> MasterRakeData::DCProgressLot;

namespace {
// The comma expression registers the reset during static initialization and gives the constant its
// value, true.
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&MasterRakeData::ResetStatics), true);
} // namespace

void MasterRakeData::ResetStatics() {
    AllData.clear();
    // With Column empty again, the next row passed to Input counts as a header.
    Column.clear();
    FormattedData.clear();
    DCProgressLot.clear();
}

void MasterRakeData::Input(const std::vector<std::string>& data) {
    if (Column.empty()) {
        MasterDataField::ReadHeader(Column, data);
        _isHeader = true;
        return;
    }
    id = MasterDataField::Int(data, Column, "id");
    name = MasterDataField::Text(data, Column, "name");
    angle_type = MasterDataField::Int(data, Column, "angle_type");
    draw_threshold = MasterDataField::Float(data, Column, "draw_threshold");
    // The numbers are taken as column text, not printed back from the parsed fields, so float
    // formatting does not alter them.
    RawData = MasterDataField::Text(data, Column, "id") + "," + name + "," + MasterDataField::Text(data, Column, "angle_type") +
              "," + MasterDataField::Text(data, Column, "draw_threshold");
}

void MasterRakeData::FormatData() {
    if (!AllData.empty() && AllData.front()._isHeader) AllData.erase(AllData.begin());
    for (const MasterRakeData& record : AllData) FormattedData[record.id] = record;
}

MasterRakeData MasterRakeData::Factory(int id) {
    if (id == INT_MAX) return MasterRakeData(); // id + 1 is no int, so no record can be stored there
    // Factory(0) looks up id 1. find inserts nothing for an unknown id, and the caller gets a
    // copy, so changing it leaves the table as it was.
    const auto it = FormattedData.find(id + 1);
    return it == FormattedData.end() ? MasterRakeData() : it->second;
}

void MasterRakeData::ParseCSVData(std::vector<int>& dataList, const std::string& Text) {
    for (int v : MasterDataField::SplitInts(Text)) dataList.push_back(v);
}

void MasterRakeData::ParseCSVData(std::vector<float>& dataList, const std::string& Text) {
    for (float v : MasterDataField::SplitFloats(Text)) dataList.push_back(v);
}

int MasterRakeData::CulcStageID(int stageID) {
    // Worked in 64 bits: 2 x (stageID - 3) leaves the int range for large stage numbers, while
    // every result below fits an int again.
    const int64_t s = static_cast<int64_t>(stageID) - 3;
    // Stage 7 gives s = 4, progress = 8 / 3 + 1 = 3 and p = 4, so the result is 4. Division and
    // remainder both truncate toward zero, so stages below 3 give p of 0 or less and end at 1.
    const int64_t progress = (2 * s) / 3 + s % 3;
    const int64_t p = progress + 1;
    int64_t result;
    // Progress 19 still gives 20 through p; 20 wraps to 11, 29 gives 20 and 30 gives 11 again.
    // Stage 33 is one that reaches progress 20.
    if (progress >= 20) result = (progress - 20) % 10 + 11;
    else if (p > 0) result = p;
    else result = 1;
    result = std::max<int64_t>(0, result);
    if (stageID % 3 != 2)
        engine::Debug::Log("test stageID : " + std::to_string(stageID) + ", progress : " + std::to_string(p) +
                           ", selectedStageID " + std::to_string(result));
    return static_cast<int>(result);
}
