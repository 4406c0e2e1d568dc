#pragma once
#include <cstdint>

namespace TQUL::Utils {

// The bridge to the device's vibrator service (sdk/vibrator), reached once on first use.
class AndroidVibrator {
public:
    static void Vibrate(int64_t milliseconds);
    static bool isAndroid() { return true; }
};

} // namespace TQUL::Utils
