#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstring>
#include <SDL.h>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "platform/gles/EglContext.h"
#include "platform/gles/GlesRenderBackend.h"
#include "platform/sdl/GlxPartialPresent.h"

namespace platform {

SdlPlatform::SdlPlatform() = default;
SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    // Touches are reported as touches; SDL must not also fake mouse clicks from them (or the
    // reverse), or one press would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int winW = windowWidth, winH = windowHeight;
    if (winW <= 0 || winH <= 0) {
        winH = 960;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) winH = std::max(320, int(float(usable.h) * 0.9f));
        winW = std::max(180, winH * logicalWidth / std::max(1, logicalHeight));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // On X11, first GLX that copies parts of the back buffer to the window: nothing swaps, so
    // the back buffer keeps the last frame, a frame draws only what changed and only that is
    // sent to the X server (through shared memory under Mesa). Without that extension, EGL: a
    // back buffer that says its age or survives the swap, as on a phone; GLX with a whole-frame
    // copy is the last resort. SDL_VIDEO_X11_FORCE_EGL in the environment chooses for itself.
    const bool x11 = SDL_GetCurrentVideoDriver() && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    const bool chosen = SDL_getenv("SDL_VIDEO_X11_FORCE_EGL") != nullptr;
    if (x11 && !chosen) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        if (CreateWindowAndContext(winW, winH, error)) {
            _partialPresent = GlxPartialPresentFor(_window);
            if (!_partialPresent) DestroyWindowAndContext();
        }
        error.clear();
    }
    if (!_gl) {
        if (x11 && !chosen) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (!CreateWindowAndContext(winW, winH, error) && x11 && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
            engine::Debug::LogWarning(error + "; trying GLX");
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            error.clear();
            CreateWindowAndContext(winW, winH, error);
        }
    }
    if (!_gl) {
        Close();
        return false;
    }
    // Vsync paces frames without burning the CPU; adaptive vsync when plain vsync is refused.
    // Frames being measured are paced by sleeping instead: a swap's time cannot be told apart
    // into waiting for the display and presenting (or, on a software rasteriser, drawing).
    std::string how;
    std::function<int()> bufferAge;
    if (_partialPresent) {
        // Never swapped, so never paced by the display: the frame-cap sleep paces it.
        bufferAge = [] { return 1; };
        how = "GLX, changed parts copied to the window";
    } else {
        if (sleepPacing) SDL_GL_SetSwapInterval(0);
        else _vsync = SDL_GL_SetSwapInterval(1) == 0 || SDL_GL_SetSwapInterval(-1) == 0;
        bufferAge = CurrentSurfaceBufferAge(how);
    }
    engine::Debug::Log(std::string("window drawing: ") + (bufferAge ? "into its back buffer (" + how + ")"
                                                                     : "through a kept frame (" + how + ")"));
    std::string why;
    auto backend = GlesRenderBackend::CreateForWindow([this](const std::vector<glm::ivec4>& changed) { Swap(changed); },
                                                     std::move(bufferAge), why);
    if (!backend) {
        error = "cannot draw in the window: " + why;
        Close();
        return false;
    }
    _backend = std::move(backend);
    engine::RenderSystem::SetBackend(_backend);

    engine::Application::SetPlatform("sdl");
    engine::Screen::SetSize(logicalWidth, logicalHeight);
    engine::Screen::SetSafeArea(engine::Device::SafeArea(logicalWidth, logicalHeight));
    engine::Input::SetMousePresent(true);
    engine::Input::SetTouchSupported(true);
    _input.mouseAsTouch = mouseAsTouch;
    _input.logicalWidth = logicalWidth;
    _input.logicalHeight = logicalHeight;
    UpdateLetterbox();
    _lastCounter = 0;
    _waited = 0.0;
    return true;
}

bool SdlPlatform::CreateWindowAndContext(int width, int height, std::string& error) {
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        error = std::string("cannot open a window with OpenGL: ") + SDL_GetError();
        SDL_GL_UnloadLibrary();
        return false;
    }
    _gl = SDL_GL_CreateContext(_window);
    if (!_gl) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError() +
                " (Debian: libgles2, libegl1, libgl1-mesa-dri)";
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_GL_UnloadLibrary();
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));
    return true;
}

void SdlPlatform::DestroyWindowAndContext() {
    _partialPresent = nullptr;
    if (_gl) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_gl));
    _gl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

void SdlPlatform::UpdateLetterbox() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_backend) _backend->SetDrawableSize(dw, dh);
    // The same fit the backend draws with, in window points, so a click lands where it shows.
    const float lw = float(_input.logicalWidth), lh = float(_input.logicalHeight);
    float scale = std::min(float(ww) / lw, float(wh) / lh);
    _input.windowW = float(ww);
    _input.windowH = float(wh);
    _input.boxW = lw * scale;
    _input.boxH = lh * scale;
    _input.boxX = (float(ww) - _input.boxW) * 0.5f;
    _input.boxY = (float(wh) - _input.boxH) * 0.5f;
}

void SdlPlatform::Swap(const std::vector<glm::ivec4>& changed) {
    if (_partialPresent) {
        // An uncovered window shows nothing the X server kept: it gets the whole frame.
        _partialPresent(changed, _exposed);
        _exposed = false;
        return;
    }
    const uint64_t before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(_window);
    // With vsync the swap is where the frame waits for the display.
    if (_vsync) _waited += double(SDL_GetPerformanceCounter() - before) / double(SDL_GetPerformanceFrequency());
}

double SdlPlatform::TakePacingWaitSeconds() {
    double w = _waited;
    _waited = 0.0;
    return w;
}

float SdlPlatform::BeginFrame(int64_t) {
    const double freq = double(SDL_GetPerformanceFrequency());
    int fps = engine::Time::TargetFrameRate();
#ifdef __EMSCRIPTEN__
    // The page calls each frame at the display's own rate; a sleep here would only stall it.
    const bool pace = false;
#else
    const bool pace = true;
#endif
    if (pace && _lastCounter != 0 && fps > 0) {
        // Sleep until the frame is due. With vsync that waits, a frame is never early; this
        // covers none, and the X servers that accept a swap interval and do not wait.
        // SDL_Delay wakes late rather than early, so the cap errs slow by well under a
        // millisecond, and no core spins.
        double due = double(_lastCounter) + freq / double(fps);
        double left = (due - double(SDL_GetPerformanceCounter())) / freq;
        if (left > 0.0) {
            uint64_t before = SDL_GetPerformanceCounter();
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
            _waited += double(SDL_GetPerformanceCounter() - before) / freq;
        }
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = _lastCounter == 0 ? 1.0f / float(fps > 0 ? fps : 60) : float(double(now - _lastCounter) / freq);
    _lastCounter = now;

    // A resolution the game asked for: draw at that size, letterboxed into the window.
    if (engine::Screen::ResolutionRequestCount() != _appliedResolutionRequests) {
        _appliedResolutionRequests = engine::Screen::ResolutionRequestCount();
        engine::ScreenResolution r = engine::Screen::RequestedResolution();
        if (r.width > 0 && r.height > 0) {
            engine::Screen::SetSize(r.width, r.height);
            engine::Screen::SetSafeArea(engine::Device::SafeArea(r.width, r.height));
            _input.logicalWidth = r.width;
            _input.logicalHeight = r.height;
        }
    }
    UpdateLetterbox();
    engine::Input::BeginFrame(dt);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) _exposed = true;
        _input.Handle(e);
    }
    return dt;
}

void SdlPlatform::PrepareCapture() {
    if (_backend) _backend->KeepNextFrame();
}

engine::TexturePtr SdlPlatform::Capture() { return _backend ? _backend->Capture() : nullptr; }

void SdlPlatform::Close() {
    if (_backend && engine::RenderSystem::Backend() == _backend.get()) engine::RenderSystem::SetBackend(nullptr);
    // GL objects belong to the context: the backend goes before it.
    _backend.reset();
    DestroyWindowAndContext();
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdlStarted = false;
}

} // namespace platform
