#include "platform/Runner.h"

#include <cstdio>
#include <memory>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextBackend.h"
#include "platform/ExitStatus.h"
#include "platform/FrameStats.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlTextBackend.h"

namespace platform {
namespace {

std::unique_ptr<Platform> MakePlatform(const RunOptions& o) {
    if (o.headless) {
        auto p = std::make_unique<HeadlessPlatform>();
        p->width = o.width;
        p->height = o.height;
        p->step = o.step;
        p->realtime = o.realtime;
        p->script = o.touches;
        return p;
    }
    auto p = std::make_unique<SdlPlatform>();
    p->logicalWidth = o.width;
    p->logicalHeight = o.height;
    p->mouseAsTouch = o.mouseAsTouch;
    p->title = o.title;
    p->windowWidth = o.windowWidth;
    p->windowHeight = o.windowHeight;
    p->sleepPacing = o.frameStats;
    return p;
}

int WriteShot(Platform& platform, const std::string& path, int64_t frame) {
    engine::TexturePtr image = platform.Capture();
    if (!image) {
        engine::Debug::LogError("screenshot: frame " + std::to_string(frame) + " could not be read back");
        return ExitStatus::ScreenshotFailed;
    }
    std::string error;
    if (!engine::ImageCodec::WritePng(*image, path, error)) {
        engine::Debug::LogError("screenshot: " + error);
        return ExitStatus::ScreenshotFailed;
    }
    std::printf("screenshot: wrote %s (%dx%d, frame %lld)\n", path.c_str(), image->Width(), image->Height(),
                static_cast<long long>(frame));
    return ExitStatus::Ok;
}

} // namespace

int Run(const RunOptions& options, std::function<void()> onFrame) {
    SdlImageCodec::Install();
    std::string error;
    std::shared_ptr<SdlTextBackend> text = SdlTextBackend::Create(error);
    if (text) engine::TextBackend::Set(text);
    else engine::Debug::LogWarning("text: " + error + "; using estimated metrics");
    engine::RenderSystem::Install();

    auto uninstall = [&] {
        if (engine::TextBackend::Get() == text.get()) engine::TextBackend::Set(nullptr);
        SdlImageCodec::Uninstall();
    };

    std::unique_ptr<Platform> platform = MakePlatform(options);
    if (!platform->Open(error)) {
        engine::Debug::LogError(std::string(platform->Name()) + " platform: " + error);
        platform->Close();
        uninstall();
        return ExitStatus::PlatformFailed;
    }

    const bool wantShot = !options.screenshotPath.empty();
    // With no fixed frame count, "the last frame" is only known once the loop ends, so every
    // frame must stay readable.
    const int64_t shotFrame = options.screenshotFrame > 0 ? options.screenshotFrame
                              : options.frames > 0       ? options.frames
                                                         : -1;
    int rc = ExitStatus::Ok;
    bool shotTaken = false;
    int64_t frame = 0;
    FrameStatsRecorder stats;
    if (options.frameStats) stats.Start();
    while (options.frames < 0 || frame < options.frames) {
        ++frame;
        float dt = platform->BeginFrame(frame);
        if (onFrame) onFrame();
        bool shotNow = wantShot && (shotFrame == frame || shotFrame < 0);
        if (shotNow) platform->PrepareCapture();
        engine::World::Frame(dt);
        if (wantShot && shotFrame == frame) {
            rc = WriteShot(*platform, options.screenshotPath, frame);
            shotTaken = true;
        }
        if (options.frameStats) stats.EndFrame(platform->TakePacingWaitSeconds(), engine::Application::Interactive());
        if (engine::Application::IsQuitting()) break;
        // A run for one frame's picture, with no length of its own, ends with that frame.
        if (shotTaken && options.frames < 0) break;
    }
    if (wantShot && !shotTaken) {
        if (shotFrame < 0 && frame > 0) {
            rc = WriteShot(*platform, options.screenshotPath, frame);
        } else {
            engine::Debug::LogError("screenshot: frame " + std::to_string(shotFrame) +
                                    " was never reached (the run stopped after " + std::to_string(frame) + " frames)");
            rc = ExitStatus::ScreenshotFailed;
        }
    }

    engine::World::Shutdown();
    platform->Close();
    uninstall();
    if (options.frameStats) {
        std::printf("%s\n", FrameStatsJson(stats.Summary()).c_str());
        std::fflush(stdout);
    }
    return rc;
}

} // namespace platform
