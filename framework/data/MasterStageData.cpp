/*
 * Builds stage records from text rows and indexes them by stage id. The first row only fills
 * Column; later rows are read through it, and their rake lists are joined into RakeUseData.
 * FormatData then makes the records available to Factory.
 */
#include "framework/data/MasterStageData.h"

#include <stdexcept>
#include "engine/core/Debug.h"
#include "framework/loader/MasterDataField.h"
#include "engine/core/Statics.h"

using TQUL::Loader::MasterDataField;

std::vector<MasterStageData> MasterStageData::AllData;
std::map<std::string, int> MasterStageData::Column;
std::map<float, MasterStageData> MasterStageData::FormattedData;

namespace {
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&MasterStageData::ResetStatics), true);
} // namespace

void MasterStageData::ResetStatics() {
    AllData.clear();
    Column.clear();
    FormattedData.clear();
}

void MasterStageData::Input(const std::vector<std::string>& data) {
    if (Column.empty()) {
        MasterDataField::ReadHeader(Column, data);
        return;
    }
    id = MasterDataField::Int(data, Column, "id");
    bg_type = MasterDataField::Int(data, Column, "bg_type");
    particle_type = MasterDataField::Int(data, Column, "particle_type");
    lock_brush = Util::LockData(SplitSemiColonData(MasterDataField::Text(data, Column, "lock_brush")));
    lock_rock = Util::LockData(SplitSemiColonData(MasterDataField::Text(data, Column, "lock_rock")));
    lock_tree = Util::LockData(SplitSemiColonData(MasterDataField::Text(data, Column, "lock_tree")));
    lock_other = Util::LockData(SplitSemiColonData(MasterDataField::Text(data, Column, "lock_other")));
    rake_type = SplitSemiColonData(MasterDataField::Text(data, Column, "rake_type"));
    rake_use_count = SplitSemiColonData(MasterDataField::Text(data, Column, "rake_use_count"));
    // Types 1;2;3 with counts 5;4 give the pairs 1 -> 5 and 2 -> 4 and one error line for type 3.
    // Counts beyond the last type are ignored.
    for (size_t i = 0; i < rake_type.size(); ++i) {
        // This test comes before the duplicate check, so types 1;1 with the single count 5 log an
        // error and do not throw.
        if (i >= rake_use_count.size()) {
            engine::Debug::LogError("rake_use_count data is null");
            continue;
        }
        // emplace keeps the first pair and reports false for a repeated type. The throw leaves the
        // record partly filled, with action_limit_brush not yet read.
        if (!RakeUseData.emplace(rake_type[i], rake_use_count[i]).second)
            throw std::invalid_argument("rake_type " + std::to_string(rake_type[i]) + " is listed twice");
    }
    action_limit_brush = MasterDataField::Int(data, Column, "action_limit_brush");
}

void MasterStageData::FormatData() {
    // A float holds whole numbers exactly up to 16777216, so ids from 1 to there keep separate
    // keys.
    for (const MasterStageData& record : AllData) FormattedData[static_cast<float>(record.id)] = record;
}

MasterStageData MasterStageData::Factory(int id) {
    // The id is used as it is, without the + 1 of the rake and shop lookups.
    const auto it = FormattedData.find(static_cast<float>(id));
    return it == FormattedData.end() ? MasterStageData() : it->second;
}

std::vector<int> MasterStageData::SplitSemiColonData(const std::string& semiColonData) {
    return MasterDataField::SplitInts(semiColonData);
}
