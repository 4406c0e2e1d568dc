#pragma once

namespace platform {

// What the cribsheet binary ends with; the README's command-line section lists the same.
struct ExitStatus {
    static constexpr int Ok = 0;
    static constexpr int PlatformFailed = 1;   // the window, its GL context or the headless backend could not start
    static constexpr int CommandLine = 2;      // an option, its value or the data folder refused before anything ran
    static constexpr int ScreenshotFailed = 3; // the --screenshot frame was not reached, read back or written
    static constexpr int GameDataUnplayable = 4; // the game's data files cannot be played; each problem is named
};

} // namespace platform
