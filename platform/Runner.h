#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/ScriptTouch.h"

namespace platform {

struct RunOptions {
    bool headless = false;      // no window, fixed step
    int frames = -1;            // frames to run; -1: until Application::Quit
    bool realtime = false;      // headless: pace the fixed step to the wall clock
    std::string screenshotPath; // when set, a PNG of frame screenshotFrame is written there
    int screenshotFrame = -1;   // 1-based; -1: the last frame run
    int width = 1080, height = 1920; // the game's logical screen
    float step = 1.0f / 60.0f;  // headless frame step, seconds
    bool mouseAsTouch = true;   // window: the left mouse button is touch finger 0
    std::vector<ScriptTouch> touches; // headless: scripted input
    std::string title = "CribSheet";  // window title
    int windowWidth = 0, windowHeight = 0; // window size in screen pixels; 0: fit the display
    bool frameStats = false;    // print one JSON line of frame timings when the run ends
    // In a browser page Run never returns (the page calls each frame); this gets its status when
    // the run ends, before the page's program exits. Unused elsewhere, where Run returns it.
    std::function<void(int status)> onEnd;
};

// The frame loop. Installs the platform's pieces (SDL_image codec, SDL_ttf text, the render
// system and the platform's render backend), then runs frames:
//   platform input -> onFrame() -> engine::World::Frame(dt) (drawing and presenting included)
//   -> the screenshot, on its frame
// until Application::Quit or the frame limit; the window paces frames to
// Time::TargetFrameRate(). Ends with engine::World::Shutdown() and uninstalls what it installed.
// Scenes are the caller's: register and load them before calling Run.
// With frameStats, the last thing it prints to stdout is one line of JSON (FrameStatsJson).
// Returns an ExitStatus: Ok, PlatformFailed, or ScreenshotFailed when the screenshot cannot be
// taken or written (each failure named through the log).
int Run(const RunOptions& options, std::function<void()> onFrame = {});

} // namespace platform
