/*
 * Runs the game from set-up to exit code. Run installs the codec, text backend and render system,
 * opens a platform and moves everything into a Loop, whose Step is repeated until it returns false
 * and whose Finish then tears down. A screenshot is written by Step when its frame number is known
 * beforehand, or by Finish when only the end of the run shows which frame was last. The exit code
 * is Ok unless the platform failed to open or a wanted screenshot could not be made.
 */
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

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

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

// Needs a frame already presented after PrepareCapture. Failure to read back and failure to write
// are logged differently but share one exit code.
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


// One run's state between frames: the desktop loops over Step, the browser calls it once per
// animation frame and never returns from Run.
struct Loop {
    // A copy, so the loop does not depend on the caller's object staying alive.
    RunOptions options;
    std::function<void()> onFrame;
    std::function<void()> uninstall;
    std::unique_ptr<Platform> platform;
    bool wantShot = false;
    // A frame number counted from 1, or -1 for whichever frame turns out to be the last.
    int64_t shotFrame = -1;
    int rc = ExitStatus::Ok;
    bool shotTaken = false;
    int64_t frame = 0;
    FrameStatsRecorder stats;

    // One frame; false once the run is over.
    bool Step() {
        // A negative count means no limit, and 0 ends the run before any frame. With a count of 3
        // the fourth call stops here, leaving frame at 3, the number actually run.
        if (options.frames >= 0 && frame >= options.frames) return false;
        ++frame;
        float dt = platform->BeginFrame(frame);
        // Runs once the frame's input has been fed and before the world advances, so what it
        // changes is seen in this same frame.
        if (onFrame) onFrame();
        bool shotNow = wantShot && (shotFrame == frame || shotFrame < 0);
        // Has to precede World::Frame, which presents the picture that Capture later reads.
        if (shotNow) platform->PrepareCapture();
        engine::World::Frame(dt);
        if (wantShot && shotFrame == frame) {
            rc = WriteShot(*platform, options.screenshotPath, frame);
            shotTaken = true;
        }
        // Comes after presenting and after any screenshot, so both fall within this frame's
        // interval. The wait is taken once per frame because each take covers only the time since
        // the previous one.
        if (options.frameStats) stats.EndFrame(platform->TakePacingWaitSeconds(), engine::Application::Interactive());
        // Checked after the capture and the statistics, so the frame in which the game quits still
        // counts in both.
        if (engine::Application::IsQuitting()) return false;
        // A run for one frame's picture, with no length of its own, ends with that frame.
        if (shotTaken && options.frames < 0) return false;
        return true;
    }

    int Finish() {
        if (wantShot && !shotTaken) {
            // Every frame of such a run was prepared for capture, so the last one can still be
            // read now. A run that asked for frame 50 but stopped after 30 takes the other branch
            // and fails.
            if (shotFrame < 0 && frame > 0) {
                rc = WriteShot(*platform, options.screenshotPath, frame);
            } else {
                engine::Debug::LogError("screenshot: frame " + std::to_string(shotFrame) +
                                        " was never reached (the run stopped after " + std::to_string(frame) + " frames)");
                rc = ExitStatus::ScreenshotFailed;
            }
        }
        // The world ends while the platform is still open, since Close uninstalls the render
        // backend; the codec and text backend go last.
        engine::World::Shutdown();
        platform->Close();
        uninstall();
        if (options.frameStats) {
            std::printf("%s\n", FrameStatsJson(stats.Summary()).c_str());
            std::fflush(stdout);
        }
        return rc;
    }
};

#ifdef __EMSCRIPTEN__
// The argument is the Loop that Run released, so this function owns it and deletes it after the
// last step.
void BrowserFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->Step()) return;
    emscripten_cancel_main_loop();
    const int rc = loop->Finish();
    // Copied out because the original lives inside the loop, which is deleted before the callback
    // runs.
    auto onEnd = loop->options.onEnd;
    delete loop;
    if (onEnd) onEnd(rc);
    emscripten_force_exit(rc);
}
#endif

} // namespace

int Run(const RunOptions& options, std::function<void()> onFrame) {
    SdlImageCodec::Install();
    std::string error;
    std::shared_ptr<SdlTextBackend> text = SdlTextBackend::Create(error);
    if (text) engine::TextBackend::Set(text);
    else engine::Debug::LogWarning("text: " + error + "; using estimated metrics");
    engine::RenderSystem::Install();

    // Holds the text backend alive until teardown. It clears the global one only if that is still
    // this backend, so a replacement set during the run is left in place.
    auto uninstall = [text] {
        if (engine::TextBackend::Get() == text.get()) engine::TextBackend::Set(nullptr);
        SdlImageCodec::Uninstall();
    };

    std::unique_ptr<Platform> platform = MakePlatform(options);
    if (!platform->Open(error)) {
        engine::Debug::LogError(std::string(platform->Name()) + " platform: " + error);
        // Close is called even though Open failed, so a platform has to cope with closing from a
        // partly opened state.
        platform->Close();
        uninstall();
        return ExitStatus::PlatformFailed;
    }

    auto loop = std::make_unique<Loop>();
    loop->options = options;
    loop->onFrame = std::move(onFrame);
    loop->uninstall = uninstall;
    loop->platform = std::move(platform);
    loop->wantShot = !options.screenshotPath.empty();
    // With no fixed frame count, "the last frame" is only known once the loop ends, so every
    // frame must stay readable.
    loop->shotFrame = options.screenshotFrame > 0 ? options.screenshotFrame
                      : options.frames > 0       ? options.frames
                                                 : -1;
    // Started after the platform has opened, so the time taken to open it is not part of the first
    // frame.
    if (options.frameStats) loop->stats.Start();
#ifdef __EMSCRIPTEN__
    // The browser draws at its own animation frames; this call does not return.
    emscripten_set_main_loop_arg(&BrowserFrame, loop.release(), 0, 1);
    return ExitStatus::Ok;
#else
    while (loop->Step()) {
    }
    return loop->Finish();
#endif
}

} // namespace platform
