#pragma once
#include <glm/glm.hpp>

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0; // pixels, origin bottom-left
};

// The game's screen (the window's drawable area, or the headless frame buffer).
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static ScreenRect SafeArea();
    // Set by the platform.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(ScreenRect r);
    static void Reset(); // 1080 x 1920, full safe area
};

} // namespace engine
