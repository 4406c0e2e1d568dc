#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdk::vibrator {

// One pulse asked of the device.
struct Pulse {
    int64_t milliseconds = 0;
    // Played on a haptic device; false when there was none and the pulse was only recorded.
    bool onDevice = false;
};

// The device's vibrator. In the window (the "sdl" platform) the first haptic device that can
// rumble plays each pulse; it is looked for once, at the first pulse. Headless, or without such
// a device, a pulse is only recorded and written as a debug line. Every pulse also goes to a
// short in-memory history (the latest kHistory), which tests and debug screens read.
// Main thread only.
class DeviceVibrator {
public:
    static constexpr size_t kHistory = 64;

    // A duration of 0 or less asks for nothing and is ignored; longer than the device's limit
    // is cut to it.
    static void Vibrate(int64_t milliseconds);
    // Oldest first.
    static std::vector<Pulse> History();
    static void ClearHistory();
    // Whether a haptic device was found (false until the first pulse, and always headless).
    static bool HasDevice();
    // Closes the haptic device; the next pulse looks for one again.
    static void Shutdown();
    // Shutdown and an empty history (between tests).
    static void Reset();
};

} // namespace sdk::vibrator
