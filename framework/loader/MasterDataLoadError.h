#pragma once
#include <stdexcept>

namespace TQUL::Loader {

// A record file could not be read into records; the message names the resource path and, for a
// bad row, its line number (the header is line 1).
class MasterDataLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace TQUL::Loader
