#pragma once
#include <functional>
#include <vector>
#include <glm/glm.hpp>

struct SDL_Window;

namespace platform {

// Presents a GLX window by copying rectangles of its back buffer to the window
// (GLX_MESA_copy_sub_buffer) instead of swapping. Nothing swaps, so the back buffer keeps the
// last frame and a frame draws and sends only what changed; under Mesa's software GLX the copy
// goes through shared memory, far cheaper than a whole-frame swap. The rectangles are in GL
// window coordinates (origin bottom-left); `whole` copies the whole window instead.
// Null when the window's current context is not GLX or the extension is missing.
using PartialPresent = std::function<void(const std::vector<glm::ivec4>& rects, bool whole)>;
PartialPresent GlxPartialPresentFor(SDL_Window* window);

} // namespace platform
