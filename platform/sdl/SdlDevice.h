#pragma once
#include "engine/device/DeviceBackend.h"

struct _SDL_Haptic;

namespace platform {

// Device services of a desktop through SDL: links go to SDL_OpenURL, which starts the desktop's
// opener without a shell; pulses and taps rumble the first haptic device that can, looked for at
// the first call that needs one. A desktop screen has no notch: the insets are zero.
class SdlDevice : public engine::DeviceBackend {
public:
    SdlDevice() = default;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;
    ~SdlDevice() override { Release(); }

    const char* Name() const override { return "sdl"; }
    bool OpenUrl(const std::string& url, std::string& error) override;
    bool HasVibrator() override { return OpenHaptic() != nullptr; }
    bool Vibrate(int64_t milliseconds, float strength, std::string& error) override;
    bool Haptic(engine::HapticStyle style) override;
    engine::ScreenInsets SafeAreaInsets() const override { return {}; }
    void Release() override;

private:
    _SDL_Haptic* OpenHaptic();

    bool _probed = false;
    bool _initialised = false;
    _SDL_Haptic* _haptic = nullptr;
};

} // namespace platform
