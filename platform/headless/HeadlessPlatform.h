#pragma once
#include <chrono>
#include <memory>
#include <vector>
#include "platform/Platform.h"
#include "platform/ScriptTouch.h"

namespace platform {

class SdlRenderBackend;

// No window: every frame is `step` seconds of game time, run as fast as the CPU allows or,
// with `realtime`, paced to the wall clock. Input comes from a script of touches. Nothing is
// drawn unless a frame is to be captured: then a software renderer over a memory surface of
// the screen's size draws it (SDL needs no display for that).
class HeadlessPlatform : public Platform {
public:
    int width = 1080;
    int height = 1920;
    float step = 1.0f / 60.0f;
    bool realtime = false;
    // Draw every frame with the software renderer, not only captured ones.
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
    void DropBackend();

    std::shared_ptr<SdlRenderBackend> _backend;
    std::chrono::steady_clock::time_point _start;
    int _appliedResolutionRequests = 0; // engine::Screen resolution requests taken up so far
};

} // namespace platform
