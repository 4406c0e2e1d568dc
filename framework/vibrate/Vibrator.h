#pragma once
#include <cstdint>

namespace TQUL::Utils {

// The platform-neutral vibration call: a duration plus the id of the system sound another
// platform would play instead. Here the sound id is not used.
class Vibrator {
public:
    static void Vibrate(int64_t milliseconds, int iosSoundID);
    // Nothing on this platform.
    static void PlaySystemSound(int soundId);
};

} // namespace TQUL::Utils
