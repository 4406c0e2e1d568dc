/*
 * Opens links and plays rumbles through SDL. Vibrate and Haptic both get their device from
 * OpenHaptic, which searches once and remembers the outcome, even a failure, until Release clears
 * it.
 */
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>
#include <algorithm>
#include "engine/core/Debug.h"

namespace platform {
namespace {

// A tap is a short rumble: how long and how hard each style is felt.
struct Tap {
    Uint32 milliseconds;
    float strength;
};
Tap TapFor(engine::HapticStyle style) {
    switch (style) {
    case engine::HapticStyle::Light: return {12, 0.35f};
    case engine::HapticStyle::Medium: return {18, 0.6f};
    case engine::HapticStyle::Heavy: return {25, 1.0f};
    }
    // A value outside the enum feels like Light.
    return {12, 0.35f};
}

} // namespace

bool SdlDevice::OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    error.clear();
    return true;
}

SDL_Haptic* SdlDevice::OpenHaptic() {
    if (_probed) return _haptic;
    // Set before the search, so a failed one is not repeated on each call.
    _probed = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        engine::Debug::LogWarning(std::string("device: no haptic support: ") + SDL_GetError());
        return nullptr;
    }
    _initialised = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            _haptic = h;
            break;
        }
        // Opened but unable to rumble: closed before trying the next device.
        SDL_HapticClose(h);
    }
    return _haptic;
}

bool SdlDevice::Vibrate(int64_t milliseconds, float strength, std::string& error) {
    error.clear();
    SDL_Haptic* h = OpenHaptic();
    // False with an empty error means no device or no duration, as opposed to a failed rumble.
    if (!h || milliseconds <= 0) return false;
    // Stays one below SDL_HAPTIC_INFINITY, which would rumble without end: 5000000000 becomes
    // 4294967294.
    const auto ms = static_cast<Uint32>(std::min<int64_t>(milliseconds, SDL_HAPTIC_INFINITY - 1));
    if (SDL_HapticRumblePlay(h, std::clamp(strength, 0.0f, 1.0f), ms) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool SdlDevice::Haptic(engine::HapticStyle style) {
    SDL_Haptic* h = OpenHaptic();
    if (!h) return false;
    const Tap tap = TapFor(style);
    return SDL_HapticRumblePlay(h, tap.strength, tap.milliseconds) == 0;
}

void SdlDevice::Release() {
    // The device closes before its subsystem quits. With the flags cleared, a second Release does
    // nothing and a later pulse searches again.
    if (_haptic) SDL_HapticClose(_haptic);
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    _haptic = nullptr;
    _initialised = false;
    _probed = false;
}

} // namespace platform
