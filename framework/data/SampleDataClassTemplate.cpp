/*
 * Shows the smallest form of a master-data record: Input takes column positions from the first row
 * and values from later ones, and FormatData indexes the gathered records by their float level.
 */
#include "framework/data/SampleDataClassTemplate.h"

#include "framework/loader/MasterDataField.h"
#include "engine/core/Statics.h"

using TQUL::Loader::MasterDataField;

std::vector<SampleDataClassTemplate> SampleDataClassTemplate::AllData;
std::map<std::string, int> SampleDataClassTemplate::Column;
std::map<float, SampleDataClassTemplate> SampleDataClassTemplate::FormattedData;

namespace {
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&SampleDataClassTemplate::ResetStatics), true);
} // namespace

void SampleDataClassTemplate::ResetStatics() {
    AllData.clear();
    Column.clear();
    FormattedData.clear();
}

void SampleDataClassTemplate::Input(const std::vector<std::string>& data) {
    if (Column.empty()) {
        MasterDataField::ReadHeader(Column, data);
        return;
    }
    lv = MasterDataField::Float(data, Column, "lv");
    cost = MasterDataField::Float(data, Column, "cost");
}

void SampleDataClassTemplate::FormatData() {
    // Assignment replaces an entry with the same lv but removes no others, so entries from an
    // earlier call stay until ResetStatics. Keys are compared as exact floats: 1.25 and 1.5 are
    // separate levels.
    for (const SampleDataClassTemplate& record : AllData) FormattedData[record.lv] = record;
}
