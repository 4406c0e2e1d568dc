#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// An OpenGL ES 3.0 context with no surface, on Mesa's surfaceless EGL platform: it needs no
// X server and no DISPLAY, so headless runs and tests can draw (llvmpipe when there is no GPU).
class EglContext {
public:
    ~EglContext();
    // Null, with `error` naming what is missing, when EGL, the platform or GLES 3 is not there.
    static std::unique_ptr<EglContext> Create(std::string& error);
    bool MakeCurrent();

private:
    EglContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
};

// For a window drawn through EGL whose surface is current on this thread: before each frame,
// how many frames old its back buffer is (0: unknown), from EGL_EXT_buffer_age, or else from a
// swap that preserves the buffer (always the last frame) when the surface's config allows one.
// Null when the current context is not EGL's or the surface offers neither; `how` says which.
std::function<int()> CurrentSurfaceBufferAge(std::string& how);

} // namespace platform
