#pragma once
#include <memory>
#include <string>
#include <vector>
#include "framework/vibrate/VibrateDatum.h"

namespace Utility::Vibrate {

// The designer's pulses, a data asset. The file is JSON:
//
//   {"_data": [{"_key": "Short", "_iosSoundId": 1519, "_androidVibrateTime": 0.02,
//               "_androidDelayTime": 0.0}, ...]}
//
// A missing field takes its default (empty key, 0); a field of the wrong type, or a file that is
// not such an object, is refused as a whole.
class VibrateDatabase {
public:
    static constexpr const char* DefaultPath = "Data/VibrateDatabase";

    VibrateDatabase() = default;
    explicit VibrateDatabase(std::vector<VibrateDatum> data) : _data(std::move(data)) {}

    // The first record, in array order, whose key matches; nullptr when none does.
    const VibrateDatum* Load(const std::string& key) const;
    const std::vector<VibrateDatum>& Data() const { return _data; }

    // Nullptr (with the reason in error) when the text is not a database.
    static std::shared_ptr<VibrateDatabase> Parse(const std::string& json, std::string* error = nullptr);
    // From the packaged resources; nullptr with an error line when missing or malformed.
    static std::shared_ptr<VibrateDatabase> LoadAsset(const std::string& path = DefaultPath);

private:
    std::vector<VibrateDatum> _data;
};

} // namespace Utility::Vibrate
