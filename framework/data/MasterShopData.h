#pragma once
#include <map>
#include <string>
#include <vector>
#include "framework/loader/IBaseMasterData.h"

// A shop item's master row: its type (shop tab), its id within the type (1-based in the file)
// and its price.
class MasterShopData : public TQUL::Loader::IBaseMasterData {
public:
    int type = 1;
    int id = 1;
    int value = 1;

    // Class-wide tables; reset between tests.
    static std::vector<MasterShopData> AllData;                         // file order
    static inline const std::string Path = "MasterData/data_shop";
    static std::map<std::string, int> Column;                           // header name -> index
    static std::map<int, std::map<int, MasterShopData>> FormattedData;  // type -> id -> record

    // The first row while Column is empty is the header: it fills Column and this record keeps
    // its initial values. Reads columns "type", "id" and "value".
    void Input(const std::vector<std::string>& data) override;

    // Drops the header row's record from AllData (once; a second call drops nothing), then
    // indexes every record by type and id; a later record with the same key wins.
    static void FormatData();
    // Whether a record is stored under type and id + 1 (callers count ids from 0).
    static bool Exists(int type, int id);
    // That record when Exists, else a new one with type 1, id 1, value 1.
    static MasterShopData Factory(int type, int id);
    // Integers between ';', empty pieces skipped; a piece that does not parse throws.
    static std::vector<int> SplitSemiColonData(const std::string& semiColonData);

    // Whether this record was made from the header row (it holds only initial values).
    bool IsHeader() const { return _isHeader; }

    static void ResetStatics();

private:
    bool _isHeader = false;
};
