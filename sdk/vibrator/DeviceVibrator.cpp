#include "sdk/vibrator/DeviceVibrator.h"

#include <SDL.h>
#include <algorithm>
#include <deque>
#include <string>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace sdk::vibrator {
namespace {

// Strength of every pulse: the game asks only for a duration.
constexpr float kStrength = 0.75f;

struct State {
    bool probed = false;
    bool initialised = false;
    SDL_Haptic* haptic = nullptr;
    std::deque<Pulse> history;
};

State& S() {
    static State s;
    return s;
}

SDL_Haptic* Device() {
    auto& s = S();
    if (s.probed) return s.haptic;
    s.probed = true;
    // A headless run (and every test) never touches devices.
    if (engine::Application::Platform() != "sdl") return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        engine::Debug::LogWarning(std::string("Vibrator: no haptic support: ") + SDL_GetError());
        return nullptr;
    }
    s.initialised = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            s.haptic = h;
            break;
        }
        SDL_HapticClose(h);
    }
    return s.haptic;
}

void Remember(Pulse p) {
    auto& h = S().history;
    h.push_back(p);
    while (h.size() > DeviceVibrator::kHistory) h.pop_front();
}

} // namespace

void DeviceVibrator::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    Pulse pulse;
    pulse.milliseconds = milliseconds;
    if (SDL_Haptic* h = Device()) {
        const auto ms = static_cast<Uint32>(std::min<int64_t>(milliseconds, SDL_HAPTIC_INFINITY - 1));
        pulse.onDevice = SDL_HapticRumblePlay(h, kStrength, ms) == 0;
        if (!pulse.onDevice) engine::Debug::LogWarning(std::string("Vibrator: rumble failed: ") + SDL_GetError());
    }
    if (!pulse.onDevice) engine::Debug::Log("Vibrator: pulse " + std::to_string(milliseconds) + " ms");
    Remember(pulse);
}

std::vector<Pulse> DeviceVibrator::History() {
    const auto& h = S().history;
    return {h.begin(), h.end()};
}

void DeviceVibrator::ClearHistory() { S().history.clear(); }

bool DeviceVibrator::HasDevice() { return S().haptic != nullptr; }

void DeviceVibrator::Shutdown() {
    auto& s = S();
    if (s.haptic) SDL_HapticClose(s.haptic);
    if (s.initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.haptic = nullptr;
    s.initialised = false;
    s.probed = false;
}

void DeviceVibrator::Reset() {
    Shutdown();
    ClearHistory();
}

} // namespace sdk::vibrator
