#pragma once
#include <string>
#include <utility>

namespace Utility::Vibrate {

// One pulse of the vibration database, as the designer set it.
class VibrateDatum {
public:
    VibrateDatum() = default;
    VibrateDatum(std::string key, int iosSoundId, float androidVibrateTime, float androidDelayTime = 0.0f)
        : _key(std::move(key)), _iosSoundId(iosSoundId), _androidVibrateTime(androidVibrateTime),
          _androidDelayTime(androidDelayTime) {}

    int IosSoundId() const { return _iosSoundId; }
    // Seconds.
    float AndroidVibrateTime() const { return _androidVibrateTime; }
    // Seconds; kept with the data, read by nothing.
    float AndroidDelayTime() const { return _androidDelayTime; }
    const std::string& Key() const { return _key; }
    // Exact, case-sensitive.
    bool IsMatchKey(const std::string& key) const { return _key == key; }

private:
    std::string _key;
    int _iosSoundId = 0;
    float _androidVibrateTime = 0.0f;
    float _androidDelayTime = 0.0f;
};

} // namespace Utility::Vibrate
