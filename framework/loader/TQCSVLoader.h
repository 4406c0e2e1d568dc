#pragma once
#include <string>
#include <vector>
#include "framework/loader/CSVLoader.h"

namespace TQUL::Loader {

// The framework's name for the CSV reader; forwards to CSVLoader.
class TQCSVLoader {
public:
    static std::vector<CSVLoader::Row> Load(const std::string& path) { return CSVLoader::Load(path); }
    static std::vector<CSVLoader::Row> ReadLine(const TQUL::Manager::TextAsset& csvFile) {
        return CSVLoader::ReadLine(csvFile);
    }
};

} // namespace TQUL::Loader
