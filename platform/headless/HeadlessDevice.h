#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/device/DeviceBackend.h"

namespace platform {

// Device services with no device: every call is recorded, in order, for tests and debug screens
// to read, and each answers as a phone would. Links "open" (nothing starts), there is no
// vibrator unless `vibrator` says so, and `insets` stand for a notch.
class HeadlessDevice : public engine::DeviceBackend {
public:
    struct Call {
        enum class Kind { OpenUrl, Vibrate, Haptic };
        Kind kind = Kind::OpenUrl;
        std::string url;          // OpenUrl
        int64_t milliseconds = 0; // Vibrate
        float strength = 0.0f;    // Vibrate
        engine::HapticStyle style = engine::HapticStyle::Light; // Haptic
    };
    // The latest calls kept; older ones are dropped first.
    static constexpr size_t kHistory = 256;

    // Whether the pretended phone has a vibrator: its pulses then count as felt.
    bool vibrator = false;
    engine::ScreenInsets insets;

    const char* Name() const override { return "headless"; }
    bool OpenUrl(const std::string& url, std::string& error) override;
    bool HasVibrator() override { return vibrator; }
    bool Vibrate(int64_t milliseconds, float strength, std::string& error) override;
    bool Haptic(engine::HapticStyle style) override;
    engine::ScreenInsets SafeAreaInsets() const override { return insets; }
    void Release() override {}

    // Oldest first.
    const std::vector<Call>& Calls() const { return _calls; }
    // The links of the OpenUrl calls, oldest first.
    std::vector<std::string> OpenedUrls() const;
    void Clear() { _calls.clear(); }

    // The installed backend when it is a HeadlessDevice, else nullptr.
    static HeadlessDevice* Installed();

private:
    void Record(Call call);
    std::vector<Call> _calls;
};

} // namespace platform
