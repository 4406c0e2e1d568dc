#pragma once
#include <functional>
#include <memory>
#include <string>
#include "framework/vibrate/VibrateDatabase.h"

namespace Utility::Vibrate {

// Plays the database's pulses by key, only while the player's vibration switch is on.
class VibratePlayer {
public:
    VibratePlayer(std::shared_ptr<const VibrateDatabase> vibrateDB, std::function<bool()> readSettings);

    // Nothing while the switch is off (whatever the key). Otherwise vibrates for the record's
    // time, in whole milliseconds (truncated); a key with no record is std::out_of_range naming
    // the parameter "key".
    void Play(const std::string& key) const;

    // Milliseconds for a time in seconds: truncated toward zero; 0 for a negative or non-finite
    // time, and at most an hour, so a bad record cannot become an absurd pulse.
    static int64_t ToMilliseconds(float seconds);

private:
    std::shared_ptr<const VibrateDatabase> _vibrateDB;
    std::function<bool()> _readSettings;
};

} // namespace Utility::Vibrate
