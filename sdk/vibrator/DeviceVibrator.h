#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "engine/device/DeviceBackend.h"

namespace sdk::vibrator {

// One pulse asked of the device.
struct Pulse {
    int64_t milliseconds = 0;
    // Played on a haptic device; false when there was none and the pulse was only recorded.
    bool onDevice = false;
};

// The device's vibrator, over the device services (engine::Device): in the window the first
// haptic device that can rumble plays each pulse, headless the pulse is recorded. A pulse nothing
// felt is written as a debug line. Every pulse also goes to a short in-memory history (the latest
// kHistory), which tests and debug screens read. Main thread only.
class DeviceVibrator {
public:
    static constexpr size_t kHistory = 64;

    // A duration of 0 or less asks for nothing and is ignored; longer than the device's limit
    // is cut to it.
    static void Vibrate(int64_t milliseconds);
    // A haptic tap under the finger; false when the device cannot give one.
    static bool Tap(engine::HapticStyle style);
    // Oldest first.
    static std::vector<Pulse> History();
    static void ClearHistory();
    // Whether the device has a vibrator (the window's looks for one at this call or the first pulse).
    static bool HasDevice();
    // Lets go of the haptic device; the next pulse looks for one again.
    static void Shutdown();
    // Shutdown and an empty history (between tests).
    static void ResetStatics();
};

} // namespace sdk::vibrator
