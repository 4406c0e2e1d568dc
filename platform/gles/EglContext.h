#pragma once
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

} // namespace platform
