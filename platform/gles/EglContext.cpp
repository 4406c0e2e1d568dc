/*
 * Gets an OpenGL ES 3 context without a window, and finds out how old a window's back buffer is.
 * Create goes from display to config to context, and on a failure fills the error text and returns
 * null; a context it returns is already current. CurrentSurfaceBufferAge looks at whatever surface
 * is current on the calling thread and returns a function to be asked once before each frame.
 */
#include "platform/gles/EglContext.h"

#include <cstdio>
#include <cstring>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform {
namespace {

constexpr const char* kPackages = "(Debian: libegl1, libegl-mesa0, libgles2, libgl1-mesa-dri)";

// eglGetError reports on this thread's latest EGL call and then resets, so this must run right
// after the call that failed.
std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

} // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        error = std::string("no EGL platform displays (eglGetPlatformDisplayEXT is missing) ") + kPackages;
        return nullptr;
    }
    // The default display, which Mesa spells as a null pointer and emscripten as 0.
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = EglError("starting Mesa's surfaceless EGL platform") + " " + kPackages;
        return nullptr;
    }
    // Owned from here on, so the early returns below run the destructor, which also destroys a
    // context that could not be made current.
    auto ctx = std::unique_ptr<EglContext>(new EglContext());
    ctx->_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("choosing OpenGL ES through EGL") + " " + kPackages;
        return nullptr;
    }
    // No surface, so no config is needed (EGL_KHR_no_config_context); fall back to any ES 3 one.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLint count = 0;
    // The ES 3 config is tried first; when none matches, the context is created without a config,
    // which needs EGL_KHR_no_config_context.
    if (eglChooseConfig(display, want, &config, 1, &count) != EGL_TRUE || count < 1) config = EGL_NO_CONFIG_KHR;
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("creating an OpenGL ES 3.0 context") + " " + kPackages;
        return nullptr;
    }
    ctx->_context = context;
    if (!ctx->MakeCurrent()) {
        error = EglError("making a surfaceless context current (EGL_KHR_surfaceless_context)") + " " + kPackages;
        return nullptr;
    }
    return ctx;
}

std::function<int()> CurrentSurfaceBufferAge(std::string& how) {
#ifdef __EMSCRIPTEN__
    // A browser canvas is no EGL surface, and the page clears it after each frame unless told not to.
    how = "a browser canvas";
    return nullptr;
#endif
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) {
        how = "not an EGL surface";
        return nullptr;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_EXT_buffer_age")) {
        how = "EGL_EXT_buffer_age";
        // The display and surface are captured, so the function must not outlive them. A failed
        // query gives 0, the value for unknown contents.
        return [display, surface] {
            EGLint age = 0;
            return eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age) == EGL_TRUE ? int(age) : 0;
        };
    }
    EGLint configId = 0, count = 0, types = 0;
    EGLConfig config = nullptr;
    if (eglQuerySurface(display, surface, EGL_CONFIG_ID, &configId) == EGL_TRUE) {
        // The surface tells just its config's ID; choosing by that ID gives the handle whose
        // surface type can be asked for the preserved-swap bit.
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        if (eglChooseConfig(display, byId, &config, 1, &count) != EGL_TRUE) count = 0;
    }
    if (count == 1 && eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &types) == EGL_TRUE &&
        (types & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) &&
        eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE) {
        how = "preserved swap";
        // The first frame finds nothing there; every later one finds the frame before.
        return [shown = false]() mutable {
            const int age = shown ? 1 : 0;
            shown = true;
            return age;
        };
    }
    how = "neither buffer age nor a preserved swap";
    return nullptr;
}

bool EglContext::MakeCurrent() {
    if (eglGetCurrentContext() == _context) return true;
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

EglContext::~EglContext() {
    if (!_display) return;
    if (_context) {
        // eglDestroyContext merely marks a context that is still current, so it is released first.
        if (eglGetCurrentContext() == _context) eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
    // The display is shared by every context of the process; EGL counts nothing, so it stays up.
}

} // namespace platform
