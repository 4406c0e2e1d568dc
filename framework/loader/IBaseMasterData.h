#pragma once
#include <string>
#include <vector>

namespace TQUL::Loader {

// A typed master-data record that fills itself from one CSV row. Record types keep a class-wide
// column table: the first row they are given is the header and fills it; later rows are data.
class IBaseMasterData {
public:
    virtual ~IBaseMasterData() = default;
    // Throws (std::exception) when a column is missing or a field does not parse.
    virtual void Input(const std::vector<std::string>& vs) = 0;
};

} // namespace TQUL::Loader
