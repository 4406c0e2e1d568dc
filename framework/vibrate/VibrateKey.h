#pragma once

namespace Utility::Vibrate {

// Keys of the vibration database.
struct VibrateKey {
    static constexpr const char* Short = "Short";
    static constexpr const char* Long = "Long";
};

} // namespace Utility::Vibrate
