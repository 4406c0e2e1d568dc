#pragma once
#include <memory>
#include "engine/device/DeviceBackend.h"
#include "engine/input/Screen.h"

namespace engine {

// The installed device services. The app installs the platform's; until then a built-in one
// stands for a device with nothing on it: links are not opened (and say so), nothing vibrates,
// the whole screen is safe. The engine cannot reach the platform's classes, hence its own.
class Device {
public:
    // Installs `backend`, releasing the previous one; nullptr goes back to the built-in one.
    static void SetBackend(std::unique_ptr<DeviceBackend> backend);
    static DeviceBackend& Backend();

    // The screen of `width` x `height` pixels less the backend's insets (origin bottom-left, as
    // Screen::SafeArea). Insets that would leave nothing are ignored: the whole screen is safe.
    static ScreenRect SafeArea(int width, int height);
};

} // namespace engine
