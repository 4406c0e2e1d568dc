#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/Platform.h"
#include "platform/sdl/GlxPartialPresent.h"
#include "platform/sdl/SdlInput.h"

struct SDL_Window;

namespace platform {

class GlesRenderBackend;

// A desktop window that plays the phone: portrait, opened at 90% of the display's usable
// height (or at windowWidth x windowHeight), resizable, with an OpenGL ES 3.0 context. The
// game draws at its logical size letterboxed into the window (mouse and touch coordinates are
// mapped back to it). Frames are drawn into a back buffer that keeps the last one where the
// window allows: on X11 a GLX window presented by copying its changed parts, else EGL. Frames are paced by vsync and by
// sleeping to Time::TargetFrameRate() (for a driver with no vsync, or one that does not wait).
class SdlPlatform : public Platform {
public:
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    int windowWidth = 0; // 0: fit the display
    int windowHeight = 0;
    bool mouseAsTouch = true; // the left mouse button is touch finger 0
    std::string title = "CribSheet";
    bool sleepPacing = false; // no vsync: frames timed with only the sleep left out

    SdlPlatform();
    ~SdlPlatform() override;

    const char* Name() const override { return "sdl"; }
    bool Open(std::string& error) override;
    float BeginFrame(int64_t frame) override;
    void PrepareCapture() override;
    engine::TexturePtr Capture() override;
    void Close() override;
    double TakePacingWaitSeconds() override;

    SDL_Window* Window() const { return _window; }
    // Whether swaps wait for the display (vsync or adaptive vsync).
    bool Vsync() const { return _vsync; }

private:
    void Swap(const std::vector<glm::ivec4>& changed);
    void UpdateLetterbox();
    // Sets _window and _gl (current), or neither, with `error` saying why.
    bool CreateWindowAndContext(int width, int height, std::string& error);
    void DestroyWindowAndContext();

    SDL_Window* _window = nullptr;
    void* _gl = nullptr; // SDL_GLContext
    std::shared_ptr<GlesRenderBackend> _backend;
    SdlInput _input;
    bool _sdlStarted = false;
    bool _vsync = false;
    PartialPresent _partialPresent; // set: frames are shown by copying their changed parts
    bool _exposed = false;          // the window was uncovered: the next frame is copied whole
    int _appliedResolutionRequests = 0; // engine::Screen resolution requests taken up so far
    uint64_t _lastCounter = 0;
    double _waited = 0.0; // seconds spent pacing since TakePacingWaitSeconds
};

} // namespace platform
