#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/Platform.h"
#include "platform/sdl/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlRenderBackend;

// A desktop window that plays the phone: portrait, opened at 90% of the display's usable
// height, resizable, and letterboxed so the game always draws at its logical size (mouse and
// touch coordinates are mapped back to it). Frames follow the wall clock, capped at
// Time::TargetFrameRate().
class SdlPlatform : public Platform {
public:
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    bool mouseAsTouch = true; // the left mouse button is touch finger 0
    std::string title = "CribSheet";
    int windowWidth = 0; // 0: fit the display
    int windowHeight = 0; // 0: fit the display

    SdlPlatform();
    ~SdlPlatform() override;

    const char* Name() const override { return "sdl"; }
    bool Open(std::string& error) override;
    float BeginFrame(int64_t frame) override;
    void PrepareCapture() override;
    engine::TexturePtr Capture() override;
    void Close() override;

    SDL_Window* Window() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::shared_ptr<SdlRenderBackend> _backend;
    SdlInput _input;
    bool _sdlStarted = false;
    int _appliedResolutionRequests = 0; // engine::Screen resolution requests taken up so far
    uint64_t _lastCounter = 0;
};

} // namespace platform
