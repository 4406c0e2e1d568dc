/*
 * Turns shop rows into records and indexes them in two levels, type and then id. Input finds each
 * value through Column, so the header row has to come first. FormatData has to run after AllData
 * is filled and before Exists or Factory can find a record.
 */
#include "framework/data/MasterShopData.h"

#include <climits>
#include "framework/loader/MasterDataField.h"
#include "engine/core/Statics.h"

using TQUL::Loader::MasterDataField;

std::vector<MasterShopData> MasterShopData::AllData;
std::map<std::string, int> MasterShopData::Column;
std::map<int, std::map<int, MasterShopData>> MasterShopData::FormattedData;

namespace {
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&MasterShopData::ResetStatics), true);
} // namespace

void MasterShopData::ResetStatics() {
    AllData.clear();
    // Clearing Column with the tables makes the next row count as a header.
    Column.clear();
    FormattedData.clear();
}

void MasterShopData::Input(const std::vector<std::string>& data) {
    if (Column.empty()) {
        MasterDataField::ReadHeader(Column, data);
        _isHeader = true;
        return;
    }
    type = MasterDataField::Int(data, Column, "type");
    id = MasterDataField::Int(data, Column, "id");
    value = MasterDataField::Int(data, Column, "value");
}

void MasterShopData::FormatData() {
    if (!AllData.empty() && AllData.front()._isHeader) AllData.erase(AllData.begin());
    for (const MasterShopData& record : AllData) FormattedData[record.type][record.id] = record;
}

bool MasterShopData::Exists(int type, int id) {
    if (id == INT_MAX) return false; // id + 1 is no int, so no record can be stored there
    const auto byType = FormattedData.find(type);
    // Neither lookup inserts anything, so asking for an unknown type leaves the table unchanged.
    // Exists(2, 0) tests type 2, id 1.
    return byType != FormattedData.end() && byType->second.count(id + 1) != 0;
}

MasterShopData MasterShopData::Factory(int type, int id) {
    if (!Exists(type, id)) return MasterShopData();
    // Both at calls find their key, because Exists has just checked the same pair.
    return FormattedData.at(type).at(id + 1);
}

std::vector<int> MasterShopData::SplitSemiColonData(const std::string& semiColonData) {
    return MasterDataField::SplitInts(semiColonData);
}
