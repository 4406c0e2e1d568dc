#pragma once
#include <string>
#include <vector>
#include "utils/bases/TQOperator.h"

// Base of master-data records that are built from their row by a constructor (see
// TQUL::Loader::TQMasterDataLoader).
//
// While this base is being constructed the derived record does not exist yet, so a call to Input
// from here could never reach the record's own Input. The derived row constructor therefore hands
// the row on itself, as its last step:
//
//     explicit MyRecord(const std::vector<std::string>& vs) { Input(vs); }
class TQBaseMasterData : public TQOperator {
public:
    virtual void Input(const std::vector<std::string>& vs) = 0;

protected:
    TQBaseMasterData() = default;
};
