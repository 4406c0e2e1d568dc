/*
 * Holds the process-wide flags and folder names in file-level variables behind static accessors.
 * Most calls only read or store a value; a focus change is the exception, as it also pauses or
 * resumes the World.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {
namespace {
bool g_quitting = false;
bool g_focused = true;
bool g_interactive = false;
std::string g_dataPath = ".";
std::string g_cachePath = ".";
std::string g_assetsPath = "assets";
std::string g_platform = "headless";
} // namespace

// Only raises the flag; nothing is torn down inside this call.
void Application::Quit() { g_quitting = true; }
bool Application::IsQuitting() { return g_quitting; }
bool Application::IsFocused() { return g_focused; }
const std::string& Application::PersistentDataPath() { return g_dataPath; }
void Application::SetPersistentDataPath(const std::string& p) { g_dataPath = p; }
const std::string& Application::TemporaryCachePath() { return g_cachePath; }
void Application::SetTemporaryCachePath(const std::string& p) { g_cachePath = p; }
const std::string& Application::AssetsPath() { return g_assetsPath; }
void Application::SetAssetsPath(const std::string& p) { g_assetsPath = p; }
const std::string& Application::Platform() { return g_platform; }
void Application::SetPlatform(const std::string& name) { g_platform = name; }
void Application::MarkInteractive() { g_interactive = true; }
bool Application::Interactive() { return g_interactive; }

// Focus changes come from the platform; they reach behaviours as application pause.
void SetApplicationFocus(bool focused) {
    // A repeated report of the same focus stops here, so World::SetPaused is called only on a real
    // change.
    if (g_focused == focused) return;
    g_focused = focused;
    World::SetPaused(!focused);
}

// The folders and the platform name keep their values. Focus is set directly, without going
// through World::SetPaused.
void ResetApplicationState() {
    g_quitting = false;
    g_focused = true;
    g_interactive = false;
}

} // namespace engine
