/*
 * Keeps one process-wide device backend and answers with a built-in do-nothing one while none is
 * installed. SafeArea reads the current backend's insets on each call, so a change of insets or
 * backend shows at once.
 */
#include "engine/device/Device.h"

#include <algorithm>

namespace engine {
namespace {

class NoDevice final : public DeviceBackend {
public:
    const char* Name() const override { return "none"; }
    bool OpenUrl(const std::string&, std::string& error) override {
        error = "no device services are installed";
        return false;
    }
    bool HasVibrator() override { return false; }
    bool Vibrate(int64_t, float, std::string& error) override {
        // An empty error tells the caller there is no vibrator, as opposed to one that failed.
        error.clear();
        return false;
    }
    bool Haptic(HapticStyle) override { return false; }
    ScreenInsets SafeAreaInsets() const override { return {}; }
    void Release() override {}
};

struct DeviceState {
    std::unique_ptr<DeviceBackend> installed;
    NoDevice fallback;
};

// Never destroyed: the app releases its backend before SDL shuts down; static teardown comes later.
DeviceState& State() {
    static auto* s = new DeviceState();
    return *s;
}

} // namespace

void Device::SetBackend(std::unique_ptr<DeviceBackend> backend) {
    auto& s = State();
    // The old backend is released, then destroyed by the assignment, so references to it obtained
    // from Backend() end here.
    if (s.installed) s.installed->Release();
    s.installed = std::move(backend);
}

DeviceBackend& Device::Backend() {
    auto& s = State();
    return s.installed ? *s.installed : static_cast<DeviceBackend&>(s.fallback);
}

ScreenRect Device::SafeArea(int width, int height) {
    const ScreenInsets in = Backend().SafeAreaInsets();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = std::max(in.left, 0.0f), right = std::max(in.right, 0.0f);
    const float top = std::max(in.top, 0.0f), bottom = std::max(in.bottom, 0.0f);
    // Written as negated comparisons so that NaN insets also give the whole screen. For 1080 x
    // 1920 with top 100 and bottom 50 the result is {0, 50, 1080, 1770}.
    if (!(left + right < w) || !(top + bottom < h)) return {0.0f, 0.0f, w, h};
    return {left, bottom, w - left - right, h - top - bottom};
}

} // namespace engine
