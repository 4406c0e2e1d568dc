#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "framework/shell/TextAsset.h"

namespace TQUL::Loader {

// Reads the design data that ships as CSV text among the packaged resources into rows of fields.
//
// The format is deliberately simple: every line is a row (empty lines too, except an empty text
// after the last line break); fields are split at every ',' with no quoting of separators; "\n"
// written as backslash and n becomes a line break; a field holding a double quote loses one
// leading and one trailing quote, and doubled quotes collapse to one. A leading UTF-8 byte-order
// mark is dropped so the first field reads as written.
class CSVLoader {
public:
    using Row = std::vector<std::string>;

    // Throws CSVLoadError naming the path when the resource is missing or too large.
    static std::vector<Row> Load(const std::string& path);
    // Both throw CSVLoadError naming the text when it is larger than DataLimits::MAX_BYTES.
    static std::vector<Row> ReadLine(const TQUL::Manager::TextAsset& csvFile);
    // `name` only serves the messages (a field that is a lone double quote reads as empty).
    static std::vector<Row> ReadLine(std::string_view text, std::string_view name = "csv");
};

class CSVLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace TQUL::Loader
