#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Screen pixels at each edge that the device keeps for itself (a notch, rounded corners, a home
// bar): the game's buttons stay clear of them.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// How hard a haptic tap is felt: a tap under the finger, shorter and lighter than a vibration.
enum class HapticStyle { Light, Medium, Heavy };

// What a phone offers the game beyond drawing, sound and touches. The platform implements it
// (the window through SDL, headless by recording every call); the sdk's stand-ins are the only
// callers. Main thread only.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    virtual const char* Name() const = 0;
    // Hands a link to the system's opener (a browser starts outside the game). The caller has
    // already checked it against WebLink. False, with `error` saying why, when it was not handed on.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
    // Whether a vibrator is there; the first call may look for one.
    virtual bool HasVibrator() = 0;
    // One pulse of `milliseconds` (more than 0) at `strength` (0 to 1); longer than the device
    // allows is cut to its limit. False when nothing was felt: no vibrator (`error` empty) or a
    // vibrator that failed (`error` says why).
    virtual bool Vibrate(int64_t milliseconds, float strength, std::string& error) = 0;
    // A haptic tap; false when the device has no way to give one.
    virtual bool Haptic(HapticStyle style) = 0;
    // The edges of the screen the device keeps, in the game's screen pixels.
    virtual ScreenInsets SafeAreaInsets() const = 0;
    // Lets go of the devices it opened (the haptic device); the next call looks for them again.
    virtual void Release() = 0;
};

} // namespace engine
