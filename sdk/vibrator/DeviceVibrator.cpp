/*
 * Passes vibration requests to the device backend and keeps a bounded record of pulses. Vibrate
 * plays a pulse, logs an error or a pulse that was not played, and then stores it, while History
 * hands out a copy of that store. Taps go straight to the backend and leave no record.
 */
#include "sdk/vibrator/DeviceVibrator.h"

#include <deque>
#include <string>
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::vibrator::DeviceVibrator::ResetStatics), true);
} // namespace

namespace sdk::vibrator {
namespace {

// Strength of every pulse: the game asks only for a duration.
constexpr float kStrength = 0.75f;

// Built at the first call, so the order in which files initialise their statics does not matter.
std::deque<Pulse>& Remembered() {
    static std::deque<Pulse> history;
    return history;
}

void Remember(Pulse p) {
    auto& h = Remembered();
    // Adds before trimming: with 64 held, a new pulse makes 65 and the oldest goes.
    h.push_back(p);
    while (h.size() > DeviceVibrator::kHistory) h.pop_front();
}

} // namespace

void DeviceVibrator::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    Pulse pulse;
    pulse.milliseconds = milliseconds;
    std::string error;
    pulse.onDevice = engine::Device::Backend().Vibrate(milliseconds, kStrength, error);
    // Separate checks: a pulse that fails with an error and is not played logs both lines.
    if (!error.empty()) engine::Debug::LogWarning("Vibrator: rumble failed: " + error);
    if (!pulse.onDevice) engine::Debug::Log("Vibrator: pulse " + std::to_string(milliseconds) + " ms");
    Remember(pulse);
}

bool DeviceVibrator::Tap(engine::HapticStyle style) { return engine::Device::Backend().Haptic(style); }

std::vector<Pulse> DeviceVibrator::History() {
    const auto& h = Remembered();
    return {h.begin(), h.end()};
}

void DeviceVibrator::ClearHistory() { Remembered().clear(); }

bool DeviceVibrator::HasDevice() { return engine::Device::Backend().HasVibrator(); }

void DeviceVibrator::Shutdown() { engine::Device::Backend().Release(); }

void DeviceVibrator::ResetStatics() {
    Shutdown();
    ClearHistory();
}

} // namespace sdk::vibrator
