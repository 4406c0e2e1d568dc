#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <SDL.h>
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "platform/sdl/SdlRenderBackend.h"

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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    int winH = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) winH = std::max(320, int(float(usable.h) * 0.9f));
    int winW = std::max(180, winH * logicalWidth / std::max(1, logicalHeight));
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    // Letterboxing: the game draws at its logical size and SDL scales it into the window,
    // mapping mouse and finger positions back to logical pixels.
    SDL_RenderSetLogicalSize(_renderer, logicalWidth, logicalHeight);
    _backend = std::make_shared<SdlRenderBackend>(_renderer, true);
    engine::RenderSystem::SetBackend(_backend);

    engine::Application::SetPlatform("sdl");
    engine::Screen::SetSize(logicalWidth, logicalHeight);
    engine::Screen::SetSafeArea({0.0f, 0.0f, float(logicalWidth), float(logicalHeight)});
    engine::Input::SetMousePresent(true);
    engine::Input::SetTouchSupported(true);
    _input.mouseAsTouch = mouseAsTouch;
    _input.logicalWidth = logicalWidth;
    _input.logicalHeight = logicalHeight;
    _lastCounter = 0;
    return true;
}

float SdlPlatform::BeginFrame(int64_t frame) {
    const double freq = double(SDL_GetPerformanceFrequency());
    int fps = engine::Time::TargetFrameRate();
    if (_lastCounter != 0 && fps > 0) {
        // Sleep most of the wait, then spin the last millisecond: SDL_Delay is coarse.
        double due = double(_lastCounter) + freq / double(fps);
        for (;;) {
            double left = (due - double(SDL_GetPerformanceCounter())) / freq;
            if (left <= 0.0) break;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = _lastCounter == 0 ? 1.0f / float(fps > 0 ? fps : 60) : float(double(now - _lastCounter) / freq);
    _lastCounter = now;

    // A resolution the game asked for: draw at that size and let SDL scale it into the window.
    if (engine::Screen::ResolutionRequestCount() != _appliedResolutionRequests) {
        _appliedResolutionRequests = engine::Screen::ResolutionRequestCount();
        engine::ScreenResolution r = engine::Screen::RequestedResolution();
        if (r.width > 0 && r.height > 0 && SDL_RenderSetLogicalSize(_renderer, r.width, r.height) == 0) {
            engine::Screen::SetSize(r.width, r.height);
            engine::Screen::SetSafeArea({0.0f, 0.0f, float(r.width), float(r.height)});
            _input.logicalWidth = r.width;
            _input.logicalHeight = r.height;
        }
    }
    engine::Input::BeginFrame(dt);
    SDL_Event e;
    while (SDL_PollEvent(&e)) _input.Handle(e);
    return dt;
}

void SdlPlatform::PrepareCapture() {
    if (_backend) _backend->KeepNextFrame();
}

engine::TexturePtr SdlPlatform::Capture() { return _backend ? _backend->Capture() : nullptr; }

void SdlPlatform::Close() {
    if (_backend && engine::RenderSystem::Backend() == _backend.get()) engine::RenderSystem::SetBackend(nullptr);
    // Textures belong to the renderer: the backend goes before it.
    _backend.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdlStarted = false;
}

} // namespace platform
