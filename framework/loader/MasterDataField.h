#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TQUL::Loader {

// A field of a record row that is missing or does not read as its type.
class MasterDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading the fields of one record row by column name, for the record types' Input.
//
// Numbers are decimal: an optional sign, then digits (floats also a fraction and an exponent),
// with surrounding spaces and tabs allowed. Anything else, an integer out of range, or a float
// that is not finite (it would break the tables keyed by it) is a MasterDataFormatError.
class MasterDataField {
public:
    using Row = std::vector<std::string>;
    using Columns = std::map<std::string, int>;

    // The header row: column name -> field index; a repeated name keeps its last index.
    static void ReadHeader(Columns& column, const Row& header);

    static const std::string& Text(const Row& data, const Columns& column, std::string_view name);
    static int Int(const Row& data, const Columns& column, std::string_view name);
    static float Float(const Row& data, const Columns& column, std::string_view name);

    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);

    // Pieces between ';', empty ones skipped, each parsed as a number.
    static std::vector<int> SplitInts(std::string_view semiColonData);
    static std::vector<float> SplitFloats(std::string_view semiColonData);
};

} // namespace TQUL::Loader
