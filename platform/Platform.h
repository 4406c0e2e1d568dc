#pragma once
#include <cstdint>
#include <string>
#include "engine/render/Texture.h"

namespace platform {

// One way of running the game: a desktop window, or no window at all. The frame loop
// (Runner) drives it: Open, then per frame BeginFrame -> World::Frame (which presents through
// the installed render backend), then Close.
class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* Name() const = 0; // "sdl" or "headless", as Application::Platform()
    // Opens the window or frame buffer, sets engine::Screen and installs the render backend it
    // draws with (if any). False, with `error` set, when it cannot.
    virtual bool Open(std::string& error) = 0;
    // Waits until frame `frame` (1-based) is due, feeds its input (Input::BeginFrame, then the
    // events) and returns its delta time in seconds.
    virtual float BeginFrame(int64_t frame) = 0;
    // Seconds this platform spent waiting to pace frames (frame-cap sleeps, vsync) since the
    // last call. The frame loop takes it once a frame so a paced frame reports its own work.
    virtual double TakePacingWaitSeconds() { return 0.0; }
    // Asks that the coming frame can be read back afterwards with Capture.
    virtual void PrepareCapture() = 0;
    // The frame last presented after PrepareCapture, as RGBA at the logical screen size.
    virtual engine::TexturePtr Capture() = 0;
    // Uninstalls its render backend and releases the window.
    virtual void Close() = 0;
};

} // namespace platform
