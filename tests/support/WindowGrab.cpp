/*
 * Reads an X11 window's pixels from the server and unpacks each by the image's own channel masks,
 * so the rows come out as red, green, blue, alpha whichever order the image uses.
 */
#include "support/WindowGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace cstest {

namespace {
// Counts the zero bits below a channel's mask: 0xFF0000 gives 16, which moves that channel down to
// the low byte. Zero is handled apart because __builtin_ctzl(0) is undefined.
int Shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }
} // namespace

bool GrabWindow(SDL_Window* window, int& width, int& height, std::vector<uint8_t>& rgba) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(w), unsigned(h), AllPlanes,
                            ZPixmap);
    if (!img) return false;
    width = w;
    height = h;
    rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            uint8_t* d = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            d[0] = uint8_t((p & img->red_mask) >> Shift(img->red_mask));
            d[1] = uint8_t((p & img->green_mask) >> Shift(img->green_mask));
            d[2] = uint8_t((p & img->blue_mask) >> Shift(img->blue_mask));
        }
    XDestroyImage(img);
    return true;
}

} // namespace cstest
