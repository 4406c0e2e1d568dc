#pragma once
#include <chrono>
#include <memory>
#include <vector>
#include "platform/Platform.h"
#include "platform/ScriptTouch.h"

namespace platform {

class GlesRenderBackend;

// No window: every frame is `step` seconds of game time, run as fast as the CPU allows or,
// with `realtime`, paced to the wall clock. Input comes from a script of touches. Nothing is
// drawn unless a frame is to be captured: then an OpenGL ES context on EGL's surfaceless
// platform (no display needed) draws it into a framebuffer of the screen's size.
class HeadlessPlatform : public Platform {
public:
    int width = 1080;
    int height = 1920;
    float step = 1.0f / 60.0f;
    bool realtime = false;
    // Draw every frame, not only captured ones.
    bool drawEveryFrame = false;
    std::vector<ScriptTouch> script;

    HeadlessPlatform();
    ~HeadlessPlatform() override;

    const char* Name() const override { return "headless"; }
    bool Open(std::string& error) override;
    float BeginFrame(int64_t frame) override;
    void PrepareCapture() override;
    engine::TexturePtr Capture() override;
    void Close() override;

private:
    bool EnsureBackend(std::string& error);
    void Uninstall();

    // Kept once made: a GL context is costly to start, and a run may capture several frames.
    std::shared_ptr<GlesRenderBackend> _backend;
    bool _backendFailed = false; // reported once
    std::chrono::steady_clock::time_point _start;
    int _appliedResolutionRequests = 0; // engine::Screen resolution requests taken up so far
};

} // namespace platform
