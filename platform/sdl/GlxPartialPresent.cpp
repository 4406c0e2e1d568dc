#include "platform/sdl/GlxPartialPresent.h"

#include <cstring>
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

PartialPresent GlxPartialPresentFor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    // Through SDL's loaded GL library, so the binary does not link libGL itself. A GLX
    // glXGetProcAddress hands out stubs for any name: the extension string decides.
    using QueryExtensions = const char* (*)(Display*, int);
    using CopySubBuffer = void (*)(Display*, ::Window, int, int, int, int);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!query || !copy) return nullptr;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const char* extensions = query(display, DefaultScreen(display));
    if (!extensions) return nullptr;
    // A whole word of the list, not a prefix of a longer name.
    const char* name = "GLX_MESA_copy_sub_buffer";
    bool found = false;
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += std::strlen(name)) {
        const char after = at[std::strlen(name)];
        if ((at == extensions || at[-1] == ' ') && (after == ' ' || after == '\0')) found = true;
    }
    if (!found) return nullptr;
    return [display, xwindow, copy, window](const std::vector<glm::ivec4>& rects, bool whole) {
        if (whole) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            copy(display, xwindow, 0, 0, w, h);
            return;
        }
        for (const glm::ivec4& r : rects)
            if (r.z > 0 && r.w > 0) copy(display, xwindow, r.x, r.y, r.z, r.w);
    };
#else
    (void)window;
    return nullptr;
#endif
}

} // namespace platform
