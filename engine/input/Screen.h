#pragma once
#include <glm/glm.hpp>

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0; // pixels, origin bottom-left
};

// A rendering resolution the game asked for.
struct ScreenResolution {
    int width = 0, height = 0;
    bool fullScreen = true;
    bool operator==(const ScreenResolution&) const = default;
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

    // Asks for a rendering resolution (a phone draws fewer pixels and scales them up). The
    // request is kept for the platform to apply between frames; Width() and Height() go on
    // reporting the size actually drawn until it does. Non-positive sizes are refused (false).
    static bool SetResolution(int width, int height, bool fullScreen);
    // The last accepted request; width and height 0 before any.
    static ScreenResolution RequestedResolution();
    // How many requests were accepted since Reset (a platform applies each new one).
    static int ResolutionRequestCount();

    static void ResetStatics(); // 1080 x 1920, full safe area, no resolution request
};

} // namespace engine
