#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace cstest {

// What the X server shows of an SDL window, as RGBA rows from the top (alpha 255). False when
// the window is not an X11 one or cannot be read.
bool GrabWindow(SDL_Window* window, int& width, int& height, std::vector<uint8_t>& rgba);

} // namespace cstest
