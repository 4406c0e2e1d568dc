/*
 * Holds the screen's size, density, safe area and last resolution request as plain process-wide
 * values. SetResolution only records a request; the reported size changes through SetSize.
 */
#include "engine/input/Screen.h"

namespace engine {
namespace {
int g_w = 1080, g_h = 1920;
float g_dpi = 420.0f;
ScreenRect g_safe{0, 0, 1080, 1920};
bool g_safeSet = false;
ScreenResolution g_requested{0, 0, true};
int g_requests = 0;
} // namespace

int Screen::Width() { return g_w; }
int Screen::Height() { return g_h; }
float Screen::Dpi() { return g_dpi; }
// Follows the current size until SetSafeArea is called; after that, SetSize leaves the stored
// rectangle as it is.
ScreenRect Screen::SafeArea() { return g_safeSet ? g_safe : ScreenRect{0, 0, float(g_w), float(g_h)}; }
void Screen::SetSize(int w, int h) {
    // Non-positive sizes become 1, so neither dimension is ever zero.
    g_w = w > 0 ? w : 1;
    g_h = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) { g_dpi = d; }
void Screen::SetSafeArea(ScreenRect r) {
    g_safe = r;
    g_safeSet = true;
}
bool Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return false;
    g_requested = {width, height, fullScreen};
    ++g_requests;
    return true;
}
ScreenResolution Screen::RequestedResolution() { return g_requested; }
int Screen::ResolutionRequestCount() { return g_requests; }

void Screen::ResetStatics() {
    g_requested = {0, 0, true};
    g_requests = 0;
    g_w = 1080;
    g_h = 1920;
    g_dpi = 420.0f;
    // Clearing the flag is enough, since g_safe is not read while it is false.
    g_safeSet = false;
}

} // namespace engine
