#pragma once
#include <string>

namespace engine {

// Process-level state: quitting, focus, folders.
class Application {
public:
    // Asks the frame loop to stop after this frame; objects get OnApplicationQuit first.
    static void Quit();
    static bool IsQuitting();
    static bool IsFocused();
    // Folder for saves, logs and settings (set by the app from --data-dir or the platform).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static const std::string& TemporaryCachePath();
    static void SetTemporaryCachePath(const std::string& path);
    static const std::string& AssetsPath();
    static void SetAssetsPath(const std::string& path);
    static const std::string& Platform(); // "headless" or "sdl"
    static void SetPlatform(const std::string& name);
    // The game calls this once its first screen takes input (the title's tap to start); later
    // calls change nothing. The frame loop reads Interactive() after each frame to time start-up.
    static void MarkInteractive();
    static bool Interactive();
};

} // namespace engine

namespace engine {
// Platform side: focus lost/gained (delivers OnApplicationPause), and test reset.
void SetApplicationFocus(bool focused);
void ResetApplicationState();
} // namespace engine
